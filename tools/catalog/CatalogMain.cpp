// brushmote-catalog: makes spray catalog files from a readable text and lists them as text.
//
//   brushmote-catalog build SOURCE.txt OUT.spr   the entries of the text into a catalog file
//   brushmote-catalog list FILE.spr              a catalog file as text (which builds it again)
//
// The text: "[Name]" starts an entry, which begins with the default spray settings; each line
// after it sets one setting by its settings name (as in brushmote.ini; the velocity is
// VelocityX and VelocityY): "Count 40", "UseSpin on". '#' starts a comment line. A value that
// the plug-in would correct on loading is an error, so the file holds what the text says.
// Exit codes: 0 done, 1 a bad text, 2 bad arguments or a file that cannot be read or written.
#include "engine/SprayStyle.h"
#include "foundation/Exception.h"
#include "ui/SprayCatalog.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: brushmote-catalog build SOURCE.txt OUT.spr\n"
                       "       brushmote-catalog list FILE.spr\n");
  return 2;
}

// A fault in the text, with its line.
struct TextError : std::runtime_error {
  TextError(int line, const std::string &message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

// The field of a setting name, and for the velocity which of its two parts (0 x, 1 y).
const app::FIELD *FindSetting(const std::string &name, int &part) {
  part = 0;
  for (const app::FIELD &f : app::SprayFields) {
    if (f.Type == app::FieldPoint) {
      if (name == std::string(f.Name) + "X" || name == std::string(f.Name) + "Y") {
        part = name.back() == 'Y' ? 1 : 0;
        return &f;
      }
    } else if (name == f.Name) {
      return &f;
    }
  }
  return nullptr;
}

// Sets one value from its text; throws TextError for a value that is not of the field's kind.
void SetValue(app::SPRAYSTYLE &style, const app::FIELD &f, int part, const std::string &text,
              int line) {
  unsigned char *at = reinterpret_cast<unsigned char *>(&style) + f.Offset;
  const char *begin = text.c_str();
  char *end = nullptr;
  errno = 0;
  if (f.Type == app::FieldBool) {
    bool value;
    if (text == "on" || text == "true" || text == "1")
      value = true;
    else if (text == "off" || text == "false" || text == "0")
      value = false;
    else
      throw TextError(line, "\"" + text + "\" is not on or off");
    std::memcpy(at, &value, sizeof value);
  } else if (f.Type == app::FieldInt) {
    long value = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
      throw TextError(line, "\"" + text + "\" is not a whole number");
    int32_t v = static_cast<int32_t>(value);
    std::memcpy(at, &v, sizeof v);
  } else {
    double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(value))
      throw TextError(line, "\"" + text + "\" is not a number");
    std::memcpy(at + part * sizeof(double), &value, sizeof value);
  }
}

// Reads the text into the catalog, each entry validated: a value validation would change is
// out of range.
void ReadSource(const std::string &text, app::SprayCatalog &catalog) {
  std::istringstream in(text);
  std::string line;
  std::string name;
  bool open = false;
  app::SPRAYSTYLE style{};
  std::set<std::string> names;
  auto finish = [&](int at) {
    if (!open)
      return;
    if (!names.insert(name).second)
      throw TextError(at, "a second entry named \"" + name + "\"");
    catalog.Add(name.c_str(), style);
  };
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::istringstream words(line);
    std::string key, value, extra;
    if (!(words >> key) || key[0] == '#')
      continue;
    if (key[0] == '[') {
      size_t close = line.rfind(']');
      size_t start = line.find('[');
      if (close == std::string::npos || close <= start + 1)
        throw TextError(number, "an entry is \"[Name]\"");
      finish(number);
      name = line.substr(start + 1, close - start - 1);
      style = app::DefaultSprayStyle();
      app::Validate(style);
      open = true;
      continue;
    }
    if (!open)
      throw TextError(number, "a setting before the first \"[Name]\"");
    if (!(words >> value) || (words >> extra))
      throw TextError(number, "a setting is \"NAME VALUE\"");
    int part = 0;
    const app::FIELD *field = FindSetting(key, part);
    if (field == nullptr)
      throw TextError(number, "unknown setting \"" + key + "\"");
    SetValue(style, *field, part, value, number);
    app::SPRAYSTYLE validated = style;
    app::Validate(validated);
    if (std::memcmp(&validated, &style, sizeof style) != 0)
      throw TextError(number, key + " " + value + " is out of range");
  }
  finish(number);
}

std::string Format(const app::SPRAYSTYLE &style, const app::FIELD &f, int part) {
  const unsigned char *at = reinterpret_cast<const unsigned char *>(&style) + f.Offset;
  char text[64];
  if (f.Type == app::FieldBool) {
    bool value;
    std::memcpy(&value, at, sizeof value);
    return value ? "on" : "off";
  }
  if (f.Type == app::FieldInt) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    double value;
    std::memcpy(&value, at + part * sizeof(double), sizeof value);
    std::snprintf(text, sizeof text, "%.17g", value);
  }
  return text;
}

void List(const app::SprayCatalog &catalog) {
  for (int32_t i = 0; i < catalog.GetCount(); ++i) {
    const app::CATALOG_ENTRY &entry = catalog.GetEntry(i);
    std::printf("%s[%s]\n", i > 0 ? "\n" : "", entry.Name.c_str());
    for (const app::FIELD &f : app::SprayFields) {
      for (int part = 0; part < (f.Type == app::FieldPoint ? 2 : 1); ++part) {
        std::string name = f.Name;
        if (f.Type == app::FieldPoint)
          name += part == 0 ? "X" : "Y";
        std::printf("%s %s\n", name.c_str(), Format(entry.Style, f, part).c_str());
      }
    }
  }
}

const char *Describe(const app::FileException &e) {
  switch (e.GetCode()) {
  case app::ErrorInvalidFile:
    return "an invalid catalog file";
  case app::ErrorNewerFile:
    return "a catalog file of a newer version";
  default:
    return std::strerror(e.GetSystemError());
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2)
    return Usage();
  const std::string command = argv[1];
  try {
    if (command == "build" && argc == 4) {
      std::ifstream in(argv[2], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 2;
      }
      std::stringstream text;
      text << in.rdbuf();
      app::SprayCatalog catalog;
      try {
        ReadSource(text.str(), catalog);
      } catch (const TextError &e) {
        std::fprintf(stderr, "%s: %s\n", argv[2], e.what());
        return 1;
      }
      catalog.Write(argv[3]);
      std::printf("%s: %d entries\n", argv[3], static_cast<int>(catalog.GetCount()));
      return 0;
    }
    if (command == "list" && argc == 3) {
      app::SprayCatalog catalog;
      if (!catalog.Read(argv[2])) {
        std::fprintf(stderr, "%s: cannot be opened\n", argv[2]);
        return 2;
      }
      List(catalog);
      return 0;
    }
  } catch (const app::FileException &e) {
    std::fprintf(stderr, "%s: %s\n", e.GetFileName(), Describe(e));
    return 2;
  }
  return Usage();
}
