// The synthetic font engine: exact integer text metrics that do not depend on
// the fonts installed, for tests and reproducible output. For a cell height H
// every glyph advances by max(1, H / 2), the ascent is H - H / 5 and the
// descent H / 5; glyphs are drawn as box outlines.
#pragma once

#include <vrk07/platform/core/Api.h>

namespace vrk::gdi {

// The face name that always selects the synthetic engine.
inline constexpr const char* kSyntheticFaceName = "VRK Synthetic";

// Switches every font to the synthetic engine. Fonts resolved before the
// switch keep their engine.
VRK07_API void UseSyntheticFonts(bool on);
VRK07_API bool UsingSyntheticFonts();

} // namespace vrk::gdi
