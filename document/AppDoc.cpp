#include "document/AppDoc.h"

#include "document/Delay.h"
#include "document/History.h"
#include "document/HistoryAccess.h"
#include "document/Session.h"
#include "engine/Core.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "services/HostPicture.h"

#include <cstddef>
#include <cstring>

namespace app {

namespace {

// An entry's block starts with its area, four little-endian int32 (left, top, right, bottom),
// followed by the difference of the area's pixels row by row.
enum { AreaHeaderSize = 16 };

const PICTURE_RECT NoRect = {0, 0, 0, 0};

void PutArea(unsigned char *at, const PICTURE_RECT &area) {
  const int32_t values[4] = {area.Left, area.Top, area.Right, area.Bottom};
  for (int32_t i = 0; i < 4; ++i) {
    const auto v = static_cast<uint32_t>(values[i]);
    for (int32_t k = 0; k < 4; ++k)
      at[4 * i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
}

PICTURE_RECT GetArea(const unsigned char *at) {
  int32_t values[4];
  for (int32_t i = 0; i < 4; ++i) {
    uint32_t v = 0;
    for (int32_t k = 0; k < 4; ++k)
      v |= static_cast<uint32_t>(at[4 * i + k]) << (8 * k);
    values[i] = static_cast<int32_t>(v);
  }
  return {values[0], values[1], values[2], values[3]};
}

// The rows of an area of a 4-byte picture's bits, as a delay.
DelayRows AreaOf(const unsigned char *bits, int32_t stride, const PICTURE_RECT &area) {
  return DelayRows(bits + static_cast<ptrdiff_t>(area.Top) * stride + area.Left * 4,
                   (area.Right - area.Left) * 4, stride, area.Bottom - area.Top);
}

void CopyArea(Image &target, const Image &source, const PICTURE_RECT &area) {
  const size_t length = static_cast<size_t>(area.Right - area.Left) * 4;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    std::memcpy(target.GetWritableRow(y) + static_cast<ptrdiff_t>(area.Left) * 4,
                source.GetRow(y) + static_cast<ptrdiff_t>(area.Left) * 4, length);
}

} // namespace

struct AppDocMember {
  explicit AppDocMember(app::Session &session)
      : Session(session), Engine(session.Seed()), History(session.Options()) {}

  app::Session &Session;
  Core Engine;
  Image Picture;         // 4 bytes a pixel: red, green, blue, alpha
  Image PreviousPicture; // the picture at the last recorded state
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  app::History History;
  bool Created = false; // OnCreateDocument completed
  bool Closed = false;  // the picture went back to the host: nothing more is painted or recorded
  // Where Picture may differ from PreviousPicture; outside it they are equal.
  PICTURE_RECT Unrecorded = NoRect;
  // Changed since the view last took it.
  PICTURE_RECT Undisplayed = NoRect;
  // Picture's write count after the document's own last write: any other count means someone
  // else may have written anywhere.
  uint32_t KnownWrites = 0;

  PICTURE_RECT Whole() const { return {0, 0, PictureWidth, PictureHeight}; }

  void Note(const PICTURE_RECT &area) {
    const PICTURE_RECT inside = IntersectRects(area, Whole());
    Unrecorded = UniteRects(Unrecorded, inside);
    Undisplayed = UniteRects(Undisplayed, inside);
  }

  // Takes in writes made from outside since the document's own last one.
  void NoteForeignWrites() {
    if (Picture.GetWriteCount() != KnownWrites)
      Note(Whole());
    KnownWrites = Picture.GetWriteCount();
  }

  // The document's own write of `area` has just ended (or failed: then pass the whole picture).
  void NoteOwnWrite(const PICTURE_RECT &area) {
    Note(area);
    KnownWrites = Picture.GetWriteCount();
  }

  void CheckSizes() const {
    if (Picture.GetWidth() != PictureWidth || Picture.GetHeight() != PictureHeight ||
        PreviousPicture.GetWidth() != PictureWidth ||
        PreviousPicture.GetHeight() != PictureHeight ||
        (Picture.GetByteSize() > 0 &&
         (Picture.GetBytesPerPixel() != 4 || PreviousPicture.GetBytesPerPixel() != 4)))
      throw Exception(ErrorImageSize);
  }

  void ReplayItem(HistoryReader &reader, bool backward);
};

AppDoc::AppDoc(Session &session) : Member(std::make_unique<AppDocMember>(session)) {}

AppDoc::~AppDoc() = default;

void AppDoc::OnCreateDocument() {
  AppDocMember &m = *Member;
  m.Created = false;
  m.Closed = false;
  const auto [width, height] = GetHostPictureSize();
  m.PictureWidth = width;
  m.PictureHeight = height;
  m.Engine.SetPictureSize(width, height);
  // The picture and its recorded state are filled in one pass over the host's rows.
  m.Picture.Reset(width, height, 4);
  m.PreviousPicture.Reset(width, height, 4);
  LoadHostPicture(m.Picture, &m.PreviousPicture);
  m.Unrecorded = NoRect;
  m.Undisplayed = m.Whole();
  m.KnownWrites = m.Picture.GetWriteCount();
  m.Created = true;
}

void AppDoc::OpenPicture(const Image &picture) {
  AppDocMember &m = *Member;
  if (picture.GetBytesPerPixel() != 4)
    throw Exception(ErrorImageSize);
  m.Created = false;
  m.Closed = false;
  m.PictureWidth = picture.GetWidth();
  m.PictureHeight = picture.GetHeight();
  m.Engine.SetPictureSize(m.PictureWidth, m.PictureHeight);
  m.Picture.CopyFrom(picture);
  m.PreviousPicture.CopyFrom(picture);
  m.Unrecorded = NoRect;
  m.Undisplayed = m.Whole();
  m.KnownWrites = m.Picture.GetWriteCount();
  m.Created = true;
}

void AppDoc::OnCloseDocument() {
  AppDocMember &m = *Member;
  if (!m.Created)
    return;
  // Once closed, only the picture is of use: the recorded state and the engine's grids go
  // before the picture goes back, so that the host has their memory while it takes the rows.
  m.Closed = true;
  m.PreviousPicture.Release();
  m.Engine.SetPictureSize(0, 0);
  StoreHostPicture(m.Picture);
}

Core &AppDoc::GetEngine() { return Member->Engine; }

Image &AppDoc::GetPicture() { return Member->Picture; }

const Image &AppDoc::GetPicture() const { return Member->Picture; }

const Image &AppDoc::GetPreviousPicture() const { return Member->PreviousPicture; }

std::pair<int32_t, int32_t> AppDoc::GetPictureSize() const {
  return {Member->PictureWidth, Member->PictureHeight};
}

const History &AppDoc::GetHistory() const { return Member->History; }

void AppDoc::Turn() {
  AppDocMember &m = *Member;
  if (m.Closed)
    return;
  m.NoteForeignWrites();
  m.Engine.SetSymmetry(m.Session.Symmetry()); // changes nothing when it throws
  try {
    m.Engine.Turn(m.Picture, m.Session.General());
  } catch (...) {
    m.NoteOwnWrite(m.Whole()); // how far the turn got is unknown
    throw;
  }
  m.NoteOwnWrite(m.Engine.GetWrittenRect());
}

void AppDoc::ClearPicture() {
  AppDocMember &m = *Member;
  if (m.Closed)
    return;
  m.NoteForeignWrites();
  m.Picture.Clear();
  m.NoteOwnWrite(m.Whole());
  m.Session.NotePictureAction(SessionChangeClear);
}

void AppDoc::EraseParticles() {
  Member->Engine.EraseAllParticles();
  Member->Session.NotePictureAction(SessionChangeErase);
}

Session &AppDoc::GetSession() const { return Member->Session; }

PICTURE_RECT AppDoc::TakeDisplayRect() {
  AppDocMember &m = *Member;
  m.NoteForeignWrites();
  const PICTURE_RECT area = m.Undisplayed;
  m.Undisplayed = NoRect;
  return area;
}

PICTURE_RECT AppDoc::GetUnrecordedRect() const {
  const AppDocMember &m = *Member;
  return m.Picture.GetWriteCount() != m.KnownWrites ? m.Whole() : m.Unrecorded;
}

void AppDoc::RecordChange() {
  AppDocMember &m = *Member;
  if (m.Closed)
    return;
  m.NoteForeignWrites();
  m.CheckSizes();
  const PICTURE_RECT area = IntersectRects(m.Unrecorded, m.Whole());
  if (IsRectEmpty(area)) {
    m.Unrecorded = NoRect; // nothing differs from the recorded state
    return;
  }
  {
    HistoryWriter writer(m.History);
    if (writer.Begin()) {
      unsigned char header[AreaHeaderSize];
      PutArea(header, area);
      DelayBuffer headerSource(header, AreaHeaderSize);
      const int32_t stride = m.Picture.GetStride();
      DelayRows picture = AreaOf(m.Picture.GetBits(), stride, area);
      DelayRows previous = AreaOf(m.PreviousPicture.GetBits(), stride, area);
      DelayDiff difference(picture, previous, false);
      DelaySequence block(headerSource, difference);
      writer.Write(block);
      if (difference.HasChanged())
        writer.Commit(DocumentOwnerTag, ImageKindTag);
      writer.End();
    }
  }
  CopyArea(m.PreviousPicture, m.Picture, area);
  m.Unrecorded = NoRect;
}

void AppDocMember::ReplayItem(HistoryReader &reader, bool backward) {
  std::unique_ptr<Delay> stored;
  reader.ReadBlock(stored);
  unsigned char header[AreaHeaderSize];
  if (stored->Read(header, AreaHeaderSize) != AreaHeaderSize)
    throw Exception(ErrorUnknown); // not one of ours
  const PICTURE_RECT area = GetArea(header);
  const PICTURE_RECT inside = IntersectRects(area, Whole());
  if (IsRectEmpty(area) || inside.Left != area.Left || inside.Top != area.Top ||
      inside.Right != area.Right || inside.Bottom != area.Bottom)
    throw Exception(ErrorUnknown); // an area outside this picture: not one of ours
  const int32_t length = (area.Right - area.Left) * 4;
  const int32_t stride = Picture.GetStride();
  unsigned char *bits = Picture.GetWritableBits();
  DelayRows picture = AreaOf(bits, stride, area);
  // Each restored byte goes back where it came from: no second buffer for the area.
  DelayDiff difference(picture, *stored, !backward);
  try {
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
      unsigned char *row = bits + static_cast<ptrdiff_t>(y) * stride + area.Left * 4;
      if (difference.Read(row, length) != length)
        throw Exception(ErrorUnknown); // a block shorter than its area: not one of ours
    }
  } catch (...) {
    NoteOwnWrite(area); // the rows replayed so far stay, not yet recorded
    throw;
  }
  CopyArea(PreviousPicture, Picture, area);
  Undisplayed = UniteRects(Undisplayed, area);
  KnownWrites = Picture.GetWriteCount();
}

bool AppDoc::Replay(bool backward) {
  AppDocMember &m = *Member;
  if (m.Closed)
    return false;
  m.NoteForeignWrites();
  m.CheckSizes();
  if (!IsRectEmpty(m.Unrecorded)) {
    RecordChange();
    if (backward ? !m.History.CanUndo() : !m.History.CanRedo())
      return false; // recording is off, or the new entry ended the redo steps
  }
  HistoryReader reader(m.History);
  reader.Begin(backward);
  for (; !reader.IsEnd(); reader.Next()) {
    if (reader.GetKind() == ImageKindTag)
      m.ReplayItem(reader, backward);
  }
  reader.End();
  return true;
}

void AppDoc::Undo() {
  if (Replay(true))
    Member->Session.NotePictureAction(SessionChangeUndo);
}

void AppDoc::Redo() {
  if (Replay(false))
    Member->Session.NotePictureAction(SessionChangeRedo);
}

bool AppDoc::CanUndo() const { return !Member->Closed && Member->History.CanUndo(); }

bool AppDoc::CanRedo() const { return !Member->Closed && Member->History.CanRedo(); }

void AppDoc::TrimHistory() { Member->History.ApplyLimit(); }

} // namespace app
