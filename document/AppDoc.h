// The painting document: the picture of one run, its last recorded state, the particle engine
// and the undo history.
//
// It loads the host's picture when its view is created and hands the picture back when the main
// window closes. Each finished painting action becomes one history entry: the compressed
// byte-wise difference between the picture and its last recorded state, over the area that
// changed. Undo subtracts such a difference again, redo adds it, so both restore the picture
// byte for byte.
//
// The document keeps two areas: the one changed since the last recording (what the next entry
// covers) and the one changed since the view last asked (what it redraws). Its own changes
// note exactly what they wrote: the engine's written area for a turn, the whole picture for a
// load or a Clear, an entry's area for undo and redo. A write it did not make itself (through
// GetPicture) shows in the picture's write count, and then both areas become the whole picture,
// so that nothing is ever left out of an entry or the display.
#pragma once

#include "document/Document.h"
#include "engine/Core.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace app {

class History;
class Image;
class Session;

// A four-character tag: the int32 whose bytes in memory spell the text.
constexpr int32_t FourCharacterTag(const char (&text)[5]) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(text[0])) |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[3])) << 24);
}

// The owner tag of the document's history items and the kind tag of a picture difference.
constexpr int32_t DocumentOwnerTag = FourCharacterTag("Docu");
constexpr int32_t ImageKindTag = FourCharacterTag("Imag");

struct AppDocMember;

class AppDoc : public Document {
public:
  // A document painting with the session's records; its engine starts from the session's seed.
  explicit AppDoc(Session &session);
  ~AppDoc() override;

  // Sizes the engine and the picture for the host's picture and loads it; the loaded picture
  // is the first recorded state.
  void OnCreateDocument() override;
  // As OnCreateDocument, with a copy of a 4-bytes-a-pixel picture instead of the host's (for
  // replaying a stroke script); a picture of another kind throws code 11.
  void OpenPicture(const Image &picture);
  // Hands the picture, as it is at this moment, back to the host. A document whose creation
  // did not complete hands nothing back, so the host keeps its own picture. The document is
  // then closed: its recorded state and the engine's grids are released first, and turns,
  // Clear, recording, undo and redo do nothing from there on.
  void OnCloseDocument() override;

  Core &GetEngine();
  // The picture. Reading it is free; writing it directly makes the next entry and the next
  // display area the whole picture (the document cannot know what was written).
  Image &GetPicture();
  const Image &GetPicture() const;
  // The picture as it was when the last change was recorded (or loaded).
  const Image &GetPreviousPicture() const;
  std::pair<int32_t, int32_t> GetPictureSize() const;
  const History &GetHistory() const;

  Session &GetSession() const;

  // One engine turn on the picture under the session's general style; notes the engine's
  // written area for recording and for display.
  void Turn();
  // Every byte of the picture 0 (transparent black); the whole picture is noted as changed.
  // Nothing is recorded here: the caller records once the engine has no particles. The session
  // hears of it.
  void ClearPicture();
  // Erases every particle of the engine; the session hears of it.
  void EraseParticles();
  // The picture area changed since the last call (the whole picture after loading or a Clear,
  // an entry's area after undo or redo, the engine's written areas after turns); empties it.
  PICTURE_RECT TakeDisplayRect();
  // The area the next recording covers: where the picture may differ from its recorded state.
  PICTURE_RECT GetUnrecordedRect() const;

  // Records the difference since the last recorded state, over the changed area, as one
  // history entry (nothing when no byte differs or recording is off) and makes the picture the
  // new recorded state. A picture whose size was changed from outside throws code 11. On an
  // exception the history and the recorded state stay as they were.
  void RecordChange();
  // Replay one history entry backward or forward onto the picture, touching only its area.
  // A change not yet recorded is recorded first, so that it is never mixed into another
  // entry's bytes: undo then takes that change back, and redo finds nothing left to redo.
  // A stored block that does not fit the picture throws code 2, leaving the undo position.
  // The session hears of each replayed entry.
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // Drops history entries beyond HistoryMax (redo steps first, then the oldest).
  void TrimHistory();

private:
  // False when nothing was replayed (recording the pending change left no step to take).
  bool Replay(bool backward);

  std::unique_ptr<AppDocMember> Member;
};

} // namespace app
