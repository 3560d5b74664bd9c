// The gradient dialog's controls as a table: places in twips of its client area, in tab order.
#pragma once

#include "resource.h"

#include <windows.h>

#include <array>

namespace vestrel
{

enum class GradientControl
{
    Label,   // a static text that names the control after it
    Grid,    // the sixteen colours (ColourGrid)
    Run,     // the run as swatches (RunSwatches)
    Button,  // a push button
    Preview, // the stretch in the gradient, drawn as the preview draws names
};

// One control of the dialog: its identifier, kind, caption (0 for none) and place.
struct GradientRow
{
    int id;
    GradientControl kind;
    UINT captionId;
    int left;
    int top;
    int width;
    int height;
};

// Identifiers of the dialog's controls; OK and Cancel are the dialog manager's own.
enum GradientControlId : int
{
    kGradientColoursLabelId = 200,
    kGradientGridId,
    kGradientRunLabelId,
    kGradientRunId,
    kGradientReverseId,
    kGradientPreviewId,
};

// In tab order. The grid is as large as the palette's frame, so the palette's own places hold in it; its
// swatches start 240 twips down, where the frame's caption would be.
constexpr std::array<GradientRow, 8> kGradientControls{{
    {kGradientColoursLabelId, GradientControl::Label, IDS_GRADIENT_COLOURS, 120, 120, 2055, 210},
    {kGradientGridId, GradientControl::Grid, 0, 0, 90, 2175, 855},
    {kGradientRunLabelId, GradientControl::Label, IDS_GRADIENT_RUN, 120, 1020, 2055, 210},
    {kGradientRunId, GradientControl::Run, 0, 120, 1245, 2535, 255},
    {kGradientReverseId, GradientControl::Button, IDS_GRADIENT_REVERSE, 2880, 1200, 1200, 345},
    {kGradientPreviewId, GradientControl::Preview, 0, 120, 1650, 3960, 510},
    {IDOK, GradientControl::Button, IDS_GRADIENT_OK, 1680, 2340, 1200, 345},
    {IDCANCEL, GradientControl::Button, IDS_GRADIENT_CANCEL, 2880, 2340, 1200, 345},
}};

// The client area the table is laid out in, in twips.
constexpr int kGradientClientWidth = 4200;
constexpr int kGradientClientHeight = 2820;

} // namespace vestrel
