#include "EmoticonGrid.h"

namespace vestrel
{
namespace
{

// One picture per entry, in the order of the picture files (file n shows the entry at n - 1): the shortcut a
// click inserts, and the name of what the picture shows, which assistive technology and the tooltips read.
struct Picture
{
    const wchar_t* shortcut;
    const wchar_t* name;
};

constexpr Picture kPictures[EmoticonGrid::kImageCount] = {
    // row 1
    {L":)", L"Smile"},
    {L":D", L"Big smile"},
    {L":O", L"Surprised"},
    // row 2
    {L":P", L"Tongue out"},
    {L";)", L"Wink"},
    {L":-#", L"Don't tell anyone"},
    // row 3
    {L"(H)", L"Sunglasses"},
    {L"8-|", L"Nerd"},
    {L"<:o)", L"Party"},
    // row 4
    {L"(brb)", L"Be right back"},
    {L"^o)", L"Sarcastic"},
    {L":-S", L"Confused"},
    // row 5
    {L"*-)", L"Thinking"},
    {L":-|", L"Disappointed"},
    {L"8-)", L"Eye-rolling"},
    // row 6
    {L":^)", L"I don't know"},
    {L":-(", L"Sad"},
    {L":'(", L"Crying"},
    // row 7
    {L"|-)", L"Sleepy"},
    {L":-*", L"Secret telling"},
    {L":-$", L"Embarrassed"},
    // row 8
    {L":@", L"Angry"},
    {L"+o(", L"Sick"},
    {L"8o|", L"Baring teeth"},
    // row 9
    {L"(a)", L"Angel"},
    {L"(6)", L"Devil"},
    {L"(co)", L"Computer"},
    // row 10
    {L":-[", L"Bat"},
    {L"(^)", L"Birthday cake"},
    {L"(pi)", L"Pizza"},
    // row 11
    {L"(pl)", L"Plate"},
    {L"(||)", L"Bowl"},
    {L"(b)", L"Beer mug"},
    // row 12
    {L"(d)", L"Cocktail glass"},
    {L"(c)", L"Coffee cup"},
    {L"(l)", L"Red heart"},
    // row 13
    {L"(u)", L"Broken heart"},
    {L"(k)", L"Red lips"},
    {L"(g)", L"Gift with a bow"},
    // row 14
    {L"(e)", L"Email"},
    {L"(f)", L"Red rose"},
    {L"(w)", L"Wilted rose"},
    // row 15
    {L"(y)", L"Thumbs up"},
    {L"(n)", L"Thumbs down"},
    {L"(t)", L"Telephone"},
    // row 16
    {L"(i)", L"Light bulb"},
    {L"(yn)", L"Fingers crossed"},
    {L"(z)", L"Boy"},
    // row 17
    {L"(x)", L"Girl"},
    {L"({)", L"Boy hug"},
    {L"(})", L"Girl hug"},
    // row 18
    {L"(m)", L"Conversation"},
    {L"(h5)", L"High five"},
    {L"(mp)", L"Mobile phone"},
    // row 19
    {L"(&)", L"Dog face"},
    {L"(@)", L"Cat face"},
    {L"(tu)", L"Turtle"},
    // row 20
    {L"(p)", L"Camera"},
    {L"(~)", L"Filmstrip"},
    {L"(8)", L"Note"},
    // row 21
    {L"(o)", L"Clock"},
    {L"(ci)", L"Cigarette"},
    {L"(ip)", L"Island with a palm tree"},
    // row 22
    {L"(#)", L"Sun"},
    {L"(r)", L"Rainbow"},
    {L"(s)", L"Sleeping half-moon"},
    // row 23
    {L"(*)", L"Star"},
    {L"(st)", L"Stormy cloud"},
    {L"(li)", L"Lightning"},
    // row 24
    {L"(um)", L"Umbrella"},
    {L"(sn)", L"Snail"},
    {L"(bah)", L"Black sheep"},
    // row 25
    {L"(%)", L"Handcuffs"},
    {L"(?)", L"Question"},
    {L"(xx)", L"Game pad"},
    // row 26
    {L"(au)", L"Car"},
    {L"(ap)", L"Airplane"},
    {L"(mo)", L"Money"},
    // row 27
    {L"(so)", L"Soccer ball"},
};

} // namespace

const wchar_t* EmoticonGrid::Shortcut(int image)
{
    return image < 0 || image >= kImageCount ? nullptr : kPictures[image].shortcut;
}

const wchar_t* EmoticonGrid::Name(int image)
{
    return image < 0 || image >= kImageCount ? nullptr : kPictures[image].name;
}

} // namespace vestrel
