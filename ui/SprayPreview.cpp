/*
 * Turns a spray's and a colour style's settings into script lines, puts them before the
 * compiled-in preview stroke, and paints the result with StrokeScript. PaintPreview paints the
 * whole strip at once. PreviewPainting plays a StrokePlayer a slice at a time into a hidden
 * picture and publishes it only when the strip completes. PreviewThumbnails drives one
 * PreviewPainting and caches half-size copies keyed by the settings text, so identical settings
 * share one entry.
 */
#include "ui/SprayPreview.h"

#include "document/Session.h"
#include "foundation/Image.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace app {

namespace {

const char PreviewText[] =
#include "PreviewStroke.inc"
    ;

void AppendNumber(std::string &text, const char *name, const char *suffix, double value) {
  char line[96];
  // %.17g gives enough digits for the parsed double to equal the stored one exactly.
  std::snprintf(line, sizeof line, "spray %s%s %.17g\n", name, suffix, value);
  text += line;
}

void AppendColor(std::string &text, const char *slot, uint32_t color) {
  // Colours are stored with red in the low byte, so 0xFF0000FF is written as #ff0000ff, an opaque
  // red.
  char line[64];
  std::snprintf(line, sizeof line, "color %s #%02x%02x%02x%02x\n", slot, color & 0xff,
                (color >> 8) & 0xff, (color >> 16) & 0xff, color >> 24);
  text += line;
}

} // namespace

const char *PreviewStrokeText() { return PreviewText; }

namespace {

const StrokeScript &PreviewStroke() {
  // The stroke is parsed once, on first use, and kept for the program's lifetime. If Parse throws,
  // the static stays uninitialised and the next call parses again.
  static const StrokeScript *stroke = [] {
    auto *script = new StrokeScript;
    script->Parse(PreviewText);
    return script;
  }();
  return *stroke;
}

} // namespace

// This is the canvas line's width, or 0 if the stroke has no canvas.
int32_t PreviewStripWidth() { return PreviewStroke().GetCanvasWidth(); }

int32_t PreviewStripHeight() { return PreviewStroke().GetCanvasHeight(); }

std::string PreviewSettingsText(const SPRAYSTYLE &spray, const COLORSTYLE &color) {
  std::string text;
  // Each row's value is read from the struct at its byte offset. memcpy avoids alignment and
  // aliasing trouble. Point rows become NameX and NameY lines, which are the names the script
  // parser looks up.
  for (const FIELD &f : SprayFields) {
    const unsigned char *at = reinterpret_cast<const unsigned char *>(&spray) + f.Offset;
    switch (f.Type) {
    case FieldPoint: {
      double xy[2];
      std::memcpy(xy, at, sizeof xy);
      AppendNumber(text, f.Name, "X", xy[0]);
      AppendNumber(text, f.Name, "Y", xy[1]);
      break;
    }
    case FieldDouble: {
      double v;
      std::memcpy(&v, at, sizeof v);
      AppendNumber(text, f.Name, "", v);
      break;
    }
    case FieldInt: {
      int32_t v;
      std::memcpy(&v, at, sizeof v);
      AppendNumber(text, f.Name, "", v);
      break;
    }
    case FieldByte:
      AppendNumber(text, f.Name, "", *at);
      break;
    case FieldBool: {
      bool v;
      std::memcpy(&v, at, sizeof v);
      text += std::string("spray ") + f.Name + (v ? " on\n" : " off\n");
      break;
    }
    }
  }
  AppendColor(text, "fore", color.Colors[0]);
  AppendColor(text, "back", color.Colors[1]);
  // A coloring outside the table is written as single, and a cycle length below 1 as 1, so that
  // the parser, which refuses both, accepts the text.
  const int32_t coloring =
      color.Coloring >= 0 && color.Coloring < ColoringCount ? color.Coloring : ColoringSingle;
  text += std::string("coloring ") + ColoringNames[coloring] + "\n";
  text += color.useFore ? "usefore on\n" : "usefore off\n";
  text += "cyclelength " + std::to_string(color.CycleLength < 1 ? 1 : color.CycleLength) + "\n";
  return text;
}

std::string PreviewScriptText(const SPRAYSTYLE &spray, const COLORSTYLE &color) {
  // The settings go first. The parser lets settings stand before the canvas line but not pointer
  // commands.
  return PreviewSettingsText(spray, color) + PreviewText;
}

STROKE_RESULT PaintPreview(const SPRAYSTYLE &spray, const COLORSTYLE &color, Image &picture) {
  StrokeScript script;
  script.Parse(PreviewScriptText(spray, color));
  return script.Run(picture);
}

struct PreviewPaintingMember {
  std::unique_ptr<Session> Settings; // the preview's own: its records, tool and seed
  Image Painting;                    // the strip being painted
  Image Strip;                       // the last strip completed
  StrokeScript Script;
  std::unique_ptr<StrokePlayer> Player;
  int64_t Completed = 0;
};

PreviewPainting::PreviewPainting() : Member(std::make_unique<PreviewPaintingMember>()) {}

PreviewPainting::~PreviewPainting() = default;

void PreviewPainting::Start(const SPRAYSTYLE &spray, const COLORSTYLE &color) {
  PreviewPaintingMember &m = *Member;
  // The old player refers to Settings and Painting, so it is destroyed before a new Session
  // replaces the one it uses.
  m.Player.reset();
  m.Settings = std::make_unique<Session>();
  m.Script.Parse(PreviewScriptText(spray, color));
  m.Player = std::make_unique<StrokePlayer>(m.Script, m.Painting, *m.Settings);
}

bool PreviewPainting::Paint(int32_t turns) {
  PreviewPaintingMember &m = *Member;
  if (!m.Player)
    return true;
  bool done = false;
  try {
    // A thrown error drops the player without touching Strip or Completed, so the previous strip
    // is still shown.
    done = m.Player->Play(turns);
  } catch (const std::exception &) {
    m.Player.reset(); // settings the preview cannot paint: the last strip stays
    return true;
  }
  if (done) {
    m.Player.reset();
    // Only a finished strip is copied into Strip, which is why a half-painted one is never seen.
    m.Strip.CopyFrom(m.Painting);
    ++m.Completed;
  }
  return done;
}

bool PreviewPainting::IsPainting() const { return Member->Player != nullptr; }

const Image &PreviewPainting::GetStrip() const { return Member->Strip; }

int64_t PreviewPainting::GetCompleted() const { return Member->Completed; }

struct PreviewThumbnailsMember {
  std::map<std::string, std::unique_ptr<Image>> Cache;
  std::string Painting; // the key of the thumbnail being painted
  PreviewPainting Strip;
};

PreviewThumbnails::PreviewThumbnails() : Member(std::make_unique<PreviewThumbnailsMember>()) {}

PreviewThumbnails::~PreviewThumbnails() = default;

const Image *PreviewThumbnails::Find(const SPRAYSTYLE &spray) const {
  auto found = Member->Cache.find(PreviewSettingsText(spray, DefaultColorStyle()));
  return found == Member->Cache.end() ? nullptr : found->second.get();
}

bool PreviewThumbnails::Paint(const SPRAYSTYLE &spray, int32_t turns) {
  PreviewThumbnailsMember &m = *Member;
  const COLORSTYLE color = DefaultColorStyle();
  std::string key = PreviewSettingsText(spray, color);
  if (m.Cache.count(key) != 0)
    return true;
  // A different spray, or an idle strip, starts over and drops any strip in progress.
  if (key != m.Painting || !m.Strip.IsPainting()) {
    m.Painting = key;
    m.Strip.Start(spray, color);
  }
  const int64_t before = m.Strip.GetCompleted();
  m.Strip.Paint(turns);
  if (m.Strip.IsPainting())
    return false;
  auto thumbnail = std::make_unique<Image>();
  // If the completion count did not change, the strip failed and the thumbnail stays empty.
  if (m.Strip.GetCompleted() != before) {
    const Image &strip = m.Strip.GetStrip();
    const int32_t width = strip.GetWidth() / 2, height = strip.GetHeight() / 2;
    thumbnail->Reset(width, height, 4);
    for (int32_t y = 0; y < height; ++y) {
      const unsigned char *upper = strip.GetRow(2 * y), *lower = strip.GetRow(2 * y + 1);
      unsigned char *to = thumbnail->GetWritableRow(y);
      for (int32_t x = 0; x < width * 4; ++x) {
        // Output byte x is channel x%4 of pixel x/4, which comes from source pixels 2*(x/4) and
        // the one after it. For example, x=5 averages bytes 9 and 13 of both rows. Adding 2 rounds
        // the mean to the nearest value. An odd last row or column is dropped.
        const int32_t at = (x / 4) * 8 + x % 4;
        to[x] = static_cast<unsigned char>(
            (upper[at] + upper[at + 4] + lower[at] + lower[at + 4] + 2) / 4);
      }
    }
  }
  // A strip that failed leaves an empty thumbnail, so it is not painted again and again.
  m.Cache.emplace(std::move(key), std::move(thumbnail));
  m.Painting.clear();
  return true;
}

// The count includes the empty thumbnails of failed strips.
int32_t PreviewThumbnails::GetCount() const { return static_cast<int32_t>(Member->Cache.size()); }

} // namespace app
