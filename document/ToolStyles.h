// The stored spray and colour styles of the tools, one of each for Paint, Erase and Blur.
//
// They live beside the tool table: a tool index -1 means the current tool, and each tool's
// records are kept in the sections named after the tool.
#pragma once

#include "engine/ColorStyle.h"
#include "engine/SprayStyle.h"

#include <cstdint>

namespace app {

class Registry;

// The stored spray style of a tool (0..2; -1 the current tool). Unknown indices throw
// std::out_of_range.
const SPRAYSTYLE &GetSprayStyle(int32_t tool = -1);
SPRAYSTYLE CopySprayStyle(int32_t tool = -1);
// Stores the whole record for the tool, then validates the stored copy.
void SetSprayStyle(const SPRAYSTYLE &style, int32_t tool = -1);

// Loads or saves the three spray styles in the sections "<tool name>\Spray"; loaded records
// are validated.
void ExchangeSpraySettings(Registry &store);

// The stored colour style of a tool (0..2; -1 the current tool). Unknown indices throw
// std::out_of_range.
const COLORSTYLE &GetColorStyle(int32_t tool = -1);
COLORSTYLE CopyColorStyle(int32_t tool = -1);
// Stores the record for the tool, then repairs the stored copy (ValidateColorStyle).
void SetColorStyle(const COLORSTYLE &style, int32_t tool = -1);

// Loads or saves the three colour styles in the sections "<tool name>\Color". Loaded records
// are repaired as SetColorStyle repairs them, so that every stored record is one the panels
// and the engine know.
void ExchangeColorSettings(Registry &store);

} // namespace app
