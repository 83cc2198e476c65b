// The stored spray and colour styles of the tools, one of each for Paint, Erase and Blur: their
// exchange with the settings store, each tool's records in the sections named after the tool.
// The records themselves belong to a painting session.
#pragma once

#include "engine/ColorStyle.h"
#include "engine/PenStyle.h"
#include "engine/SprayStyle.h"

#include <cstdint>

namespace app {

class Registry;

// Loads or saves the three spray styles in the sections "<tool name>\Spray"; loaded records
// are validated.
void ExchangeSpraySettings(Registry &store, SPRAYSTYLE (&sprays)[ToolCount]);

// Loads or saves the three tools' pen settings in the sections "<tool name>\Pen", beside
// their spray settings; loaded records are repaired. Catalog entries carry no pen settings.
void ExchangePenSettings(Registry &store, PENSTYLE (&pens)[ToolCount]);

// Loads or saves the three colour styles in the sections "<tool name>\Color". Loaded records
// are repaired as storing them in a session repairs them, so that every stored record is one
// the panels and the engine know.
void ExchangeColorSettings(Registry &store, COLORSTYLE (&colors)[ToolCount]);

} // namespace app
