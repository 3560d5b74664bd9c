// Resource and control identifiers of the program, shared by the resource script and the code.
#pragma once

// The program's icon group.
#define IDI_VESTREL 1

// The string table: every caption and the window's outer size.
#define IDS_TITLE 101
#define IDS_PLACEHOLDER 102
#define IDS_FONT_STYLES 103
#define IDS_BOLD 104
#define IDS_ITALIC 105
#define IDS_UNDERLINE 106
#define IDS_STRIKE 107
#define IDS_COLOURS 108
#define IDS_SET 112
#define IDS_OUTER_HEIGHT 114
#define IDS_OUTER_WIDTH 115
#define IDS_EMOTICONS 116
#define IDS_CREDIT 118
// The name field's context menu: its editing items, the caption of each Insert submenu, and the key that
// the style shortcuts are shown with.
#define IDS_MENU_UNDO 130
#define IDS_MENU_REDO 141
#define IDS_MENU_CUT 131
#define IDS_MENU_COPY 132
#define IDS_MENU_PASTE 133
#define IDS_MENU_DELETE 134
#define IDS_MENU_SELECT_ALL 135
#define IDS_INSERT_STYLE 136
#define IDS_INSERT_COLOUR 137
#define IDS_INSERT_EMOTICON 138
#define IDS_MENU_CTRL 139
// The name field's menu: the changes to a stretch of the name, below the Insert submenus.
#define IDS_MENU_RAINBOW 145
#define IDS_MENU_REMOVE_CODES 146
#define IDS_MENU_GRADIENT 147
#define IDS_MENU_FRAME 148
#define IDS_MENU_LETTERS 149
// The items of those submenus: the preset gradients and the dialog of one's own, what a frame's caption shows
// in place of the name, the letter styles.
#define IDS_GRADIENT_SUNSET 150
#define IDS_GRADIENT_OCEAN 151
#define IDS_GRADIENT_FOREST 152
#define IDS_GRADIENT_BERRY 153
#define IDS_GRADIENT_FIRE 154
#define IDS_GRADIENT_NIGHT 155
#define IDS_GRADIENT_CHOOSE 156
#define IDS_FRAME_STRETCH 157
#define IDS_LETTERS_UPPER 158
#define IDS_LETTERS_LOWER 159
#define IDS_LETTERS_ALTERNATING 160
#define IDS_LETTERS_SPACED 161
// A change to the name that the field cannot hold: the name's length and the field's, as %1 and %2.
#define IDS_NAME_TOO_LONG 162
// The dialog of a gradient of one's own: its title, its controls, and how its run is read.
#define IDS_GRADIENT_TITLE 170
#define IDS_GRADIENT_COLOURS 171
#define IDS_GRADIENT_RUN 172
#define IDS_GRADIENT_REVERSE 173
#define IDS_GRADIENT_OK 174
#define IDS_GRADIENT_CANCEL 175
#define IDS_GRADIENT_PREVIEW 176
#define IDS_GRADIENT_RUN_EMPTY 177
#define IDS_GRADIENT_LIST_SEPARATOR 178
// The name assistive technology reads for the name field, and for the unseen fields that pass their input on
// to it.
#define IDS_NICKNAME_NAME 140
// The name assistive technology reads for the emoticon grid's scroll bar.
#define IDS_EMOTICON_ROWS_NAME 142
// The command the window adds to its system menu, which shows the about box.
#define IDS_ABOUT_COMMAND 143

#ifndef RC_INVOKED
namespace vestrel
{

// Control identifiers. They start above IDOK and IDCANCEL, which the dialog manager sends for Enter and
// Escape.
enum ControlId : int
{
    kTxtNickNameId = 100,
    kFFontStylesId,
    kCmdBoldId,
    kCmdItalicId,
    kCmdUnderlineId,
    kCmdStrikeId,
    kFColourId,
    kCmdSetId,
    kFIconsId,
    kVScroll1Id,
    kTxtHiddenId,
    kTxtHidden2Id,
    // The live preview, made when there is first a name to show.
    kPreviewId = 120,
};

// The command "About Vestrel…" adds to the window's system menu (below 0xF000, its low four bits clear).
constexpr unsigned kAboutCommand = 0x0010;

} // namespace vestrel
#endif
