// What must hold of the parser and of every change to a stretch of a name, whatever the name and the stretch:
// the checks the fuzz target makes on each input. A check that fails says what and aborts, so that libFuzzer
// keeps the input.
#pragma once

#include "NameTransforms.h"

#include <string>

namespace vestrel::fuzz
{

// The parser over the name: every token is whole and inside the name, a surrogate pair is never cut, the
// plain name is the texts of its letters and pictures, and reading a head stops where something starts.
void CheckParser(const std::wstring& name, size_t upTo);

// How a change may treat the name around its stretch.
enum class ChangeKind
{
    Colour,  // gives the letters colour codes: the colour after the stretch is brought back by one code
    Removal, // takes codes out of the stretch and puts none in
    Other,   // rewrites the stretch's letters or puts symbols around it, and no code
};

// One change of the stretch [start, end) of name, and its result. A token is what TokenOf reads from the
// start of a name: a style code, a colour code, a shortcut, or one character (a surrogate pair whole).
// - The changed stretch lies inside the result, and a token of the result starts at each of its ends (or the
//   result ends there): nothing the change wrote reads together with what stands beside it.
// - Before the changed stretch the result is the name, character for character and token for token.
// - After it come the name's tokens from the end of the stretch (the first token that starts at or after
//   `end`), token for token; a colour change may put one colour code among them to bring back the colour in
//   effect there. Each letter and picture there keeps the colour it had, but for digits that a colour code
//   cannot stand before without reading as a longer one, which may keep the stretch's last colour.
// - The result's pictures are the name's, in order; a change of the Other kind keeps the name's codes too.
// - The result's surrogate pairs and lone surrogates are the name's, in number; every unit is at most 0xFFFF.
// - A colour change leaves the name without codes as it was; removing the codes of the changed stretch again
//   changes nothing, and removing all of them then gives what removing all of them from the name gives.
//   (Where removing keeps a code that holds two letters apart, the letters and pictures left are compared.)
// - An empty stretch (start equal to end) changes nothing.
void CheckChange(const char* what, ChangeKind kind, const std::wstring& name, size_t start, size_t end,
                 const NameChange& change);

// Removing the codes from the whole name twice gives what removing them once gives.
void CheckRemovalIsIdempotent(const std::wstring& name);

} // namespace vestrel::fuzz
