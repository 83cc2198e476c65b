// Whether a run of the plug-in fits the process's memory, asked before anything is built.
//
// A 32-bit process has 2 GB of address space, shared with the host editor and its own copy of
// the picture, so a large picture may not fit. The run needs the picture and its recorded copy
// (4 bytes a pixel each) and then, while painting and undoing, a working reserve: the view's
// back buffer, the history's entries and compression streams, the engine's buffers and
// particles, and whatever the system's dialogs load. Refusing at start-up, before any window
// exists, keeps a picture that fits only half-way from failing in the middle of a stroke.
#pragma once

#include <cstdint>

namespace app {

// The reserve kept free beside the two pictures, in bytes.
constexpr int32_t WorkingReserveBytes = 64 << 20;

// Throws the out-of-memory exception (code 3) unless a picture of width x height pixels, its
// recorded copy and the working reserve can all be allocated at once. Nothing stays
// allocated. A size whose picture the image cannot hold at all is left to the picture's own
// check (code 11), and so is a negative one.
void CheckWorkingMemory(int32_t width, int32_t height);

} // namespace app
