// brushmote-render: paints a picture with a stroke script and writes the result as a PNG once
// every particle has died.
//
//   brushmote-render [--picture IN.png|IN.bmp] [--frames EVERY DIR] SCRIPT OUT.png
//   brushmote-render --preview CATALOG.spr NAME OUT.png
//
// --frames writes the picture after every EVERY turns, and once more at the end, as numbered
// PNGs DIR/frame-000001.png, ... (the folder must exist), for a time-lapse of the painting.
// Without --picture (and without a canvas line in the script) the built-in default picture is
// painted. --preview paints the preview strip of a catalog entry: its spray settings with the
// Paint tool's default colours, then the preview stroke, as the spray panel shows it. Exit
// codes: 0 success, 1 a bad script, 2 bad arguments or a file that cannot be read or written
// (or a catalog without the entry), 3 a failure while painting.
#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"
#include "ui/SprayCatalog.h"
#include "ui/SprayPreview.h"
#include "ui/StrokeScript.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: brushmote-render [--picture IN.png] [--frames EVERY DIR] SCRIPT OUT.png\n"
               "       brushmote-render --preview CATALOG.spr NAME OUT.png\n");
  return 2;
}

// The preview script of a catalog entry; false (reported) when the entry cannot be loaded.
bool PreviewScript(const std::string &catalogPath, const std::string &name, std::string &text) {
  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  try {
    if (!app::LoadCatalogEntry(catalogPath.c_str(), name.c_str(), style)) {
      std::fprintf(stderr, "%s: no entry \"%s\"\n", catalogPath.c_str(), name.c_str());
      return false;
    }
  } catch (const app::Exception &e) {
    std::fprintf(stderr, "%s: not a readable catalog (code %d)\n", catalogPath.c_str(),
                 static_cast<int>(e.GetCode()));
    return false;
  }
  text = app::PreviewScriptText(style, app::DefaultColorStyle());
  return true;
}

} // namespace

int main(int argc, char **argv) {
  std::string picturePath, scriptPath, outputPath, frameFolder, previewCatalog, previewName;
  long frameEvery = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--preview") {
      if (i + 3 != argc - 1 || !picturePath.empty() || !scriptPath.empty())
        return Usage();
      previewCatalog = argv[i + 1];
      previewName = argv[i + 2];
      outputPath = argv[i + 3];
      break;
    } else if (arg == "--picture" || arg == "-p") {
      if (++i >= argc)
        return Usage();
      picturePath = argv[i];
    } else if (arg == "--frames") {
      if (i + 2 >= argc)
        return Usage();
      char *end = nullptr;
      frameEvery = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || frameEvery < 1 || frameEvery > 1000000) {
        std::fprintf(stderr, "brushmote-render: --frames takes a number of turns from 1\n");
        return Usage();
      }
      frameFolder = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "brushmote-render: unknown option %s\n", arg.c_str());
      return Usage();
    } else if (scriptPath.empty()) {
      scriptPath = arg;
    } else if (outputPath.empty()) {
      outputPath = arg;
    } else {
      return Usage();
    }
  }
  if ((scriptPath.empty() && previewCatalog.empty()) || outputPath.empty())
    return Usage();

  app::StrokeScript script;
  try {
    if (previewCatalog.empty()) {
      script.ParseFile(scriptPath);
    } else {
      std::string text;
      if (!PreviewScript(previewCatalog, previewName, text))
        return 2;
      scriptPath = previewCatalog + " " + previewName;
      script.Parse(text);
    }
  } catch (const app::StrokeScriptError &e) {
    std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), e.what());
    return e.GetLine() > 0 ? 1 : 2;
  }

  app::Image picture;
  std::string error;
  if (!picturePath.empty()) {
    if (script.HasCanvas())
      std::fprintf(stderr, "brushmote-render: the script's canvas replaces %s\n",
                   picturePath.c_str());
    else if (!app::ReadPictureFile(picturePath, picture, error)) {
      std::fprintf(stderr, "%s: %s\n", picturePath.c_str(), error.c_str());
      return 2;
    }
  } else if (!script.HasCanvas()) {
    app::MakeDefaultPicture(picture);
  }

  int32_t frames = 0;
  std::string frameError;
  if (frameEvery > 0) {
    script.SetFrames(static_cast<int32_t>(frameEvery), [&](const app::Image &shown, int32_t) {
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%06d.png", static_cast<int>(++frames));
      std::string error;
      if (frameError.empty() && !app::WritePngFile(frameFolder + name, shown, error))
        frameError = frameFolder + name + ": " + error;
    });
  }

  app::STROKE_RESULT result{};
  try {
    result = script.Run(picture);
  } catch (const app::StrokeScriptError &e) {
    std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), e.what());
    return 1;
  } catch (const app::Exception &e) {
    std::fprintf(stderr, "%s: painting failed (%s, code %d)\n", scriptPath.c_str(), e.what(),
                 static_cast<int>(e.GetCode()));
    return 3;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s: painting failed (%s)\n", scriptPath.c_str(), e.what());
    return 3;
  }

  if (!frameError.empty()) {
    std::fprintf(stderr, "%s\n", frameError.c_str());
    return 2;
  }
  if (!app::WritePngFile(outputPath, picture, error)) {
    std::fprintf(stderr, "%s: %s\n", outputPath.c_str(), error.c_str());
    return 2;
  }
  std::printf("%s: %d x %d, %d turns, %lld particles emitted\n", outputPath.c_str(),
              static_cast<int>(picture.GetWidth()), static_cast<int>(picture.GetHeight()),
              static_cast<int>(result.Turns), static_cast<long long>(result.Particles));
  return 0;
}
