// The preview of a spray: the mark its settings make, painted by a stroke script of its own on a
// small strip, so that a painter sees a spray before painting with it. The stroke, the strip's
// size and background and the seed come from resources/preview.txt (compiled in); the spray and
// colour settings are written as script lines before it. The renderer's --preview, the spray
// panel's strip, the catalog's thumbnails and the contact sheet all paint through here, so every
// picture of a spray shows the same mark. A preview paints on a session of its own, without the
// painting's symmetry: it shows the spray's own mark.
#pragma once

#include "engine/ColorStyle.h"
#include "engine/SprayStyle.h"
#include "ui/StrokeScript.h"

#include <memory>
#include <string>

namespace app {

class Image;

// The text of resources/preview.txt.
const char *PreviewStrokeText();

// Script lines that make the spray and colour settings the current tool's (every spray setting
// by its settings name, both colours, the colouring, usefore and the cycle length); numbers are
// written so that they read back to the same values.
std::string PreviewSettingsText(const SPRAYSTYLE &spray, const COLORSTYLE &color);

// The strip's width and height, as the preview stroke's canvas gives them.
int32_t PreviewStripWidth();
int32_t PreviewStripHeight();

// The whole preview script: the settings lines, then the preview stroke.
std::string PreviewScriptText(const SPRAYSTYLE &spray, const COLORSTYLE &color);

// Paints the preview of the settings into `picture` (replaced by the preview's strip) with a
// new engine and generator of its own; nothing outside the picture changes. Throws
// StrokeScriptError or app::Exception as StrokeScript::Run does.
STROKE_RESULT PaintPreview(const SPRAYSTYLE &spray, const COLORSTYLE &color, Image &picture);

// A preview painted a slice of turns at a time (in a window's idle time): Start begins the
// strip of new settings, dropping one in progress; Paint plays on; the strip shown is the last
// one completed, so a half-painted strip is never seen. The painting has its own session,
// engine and generator, so it changes nothing of any other painting.
struct PreviewPaintingMember;

class PreviewPainting {
public:
  PreviewPainting();
  PreviewPainting(const PreviewPainting &) = delete;
  PreviewPainting &operator=(const PreviewPainting &) = delete;
  ~PreviewPainting();

  void Start(const SPRAYSTYLE &spray, const COLORSTYLE &color);
  // Plays at most `turns` turns; true when no strip is being painted any more (a failing strip
  // ends the painting and keeps the previous one).
  bool Paint(int32_t turns);
  bool IsPainting() const;
  // The last strip completed (empty before the first); its count of completions.
  const Image &GetStrip() const;
  int64_t GetCompleted() const;

private:
  std::unique_ptr<PreviewPaintingMember> Member;
};

// Small thumbnails of previews (half the strip's size, each pixel the mean of four), kept in
// memory by the spray settings they show and painted one at a time in slices; for lists of
// catalog entries. The colours are the Paint tool's defaults, as a catalog keeps none.
struct PreviewThumbnailsMember;

class PreviewThumbnails {
public:
  PreviewThumbnails();
  PreviewThumbnails(const PreviewThumbnails &) = delete;
  PreviewThumbnails &operator=(const PreviewThumbnails &) = delete;
  ~PreviewThumbnails();

  // The thumbnail of the settings; null until painted.
  const Image *Find(const SPRAYSTYLE &spray) const;
  // Paints at most `turns` turns of the settings' thumbnail (going on with it when it was the
  // one painted last, else starting it); true once it is in the cache.
  bool Paint(const SPRAYSTYLE &spray, int32_t turns);
  int32_t GetCount() const;

private:
  std::unique_ptr<PreviewThumbnailsMember> Member;
};

} // namespace app
