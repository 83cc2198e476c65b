/*
 * Unit tests of app::String. They cover a null string reading as empty text, copies sharing one
 * block until one is written, unsigned byte ordering in Compare, SetSize and Fit, line extraction,
 * Format with long and self-referring arguments, resource loading, and a failed allocation leaving
 * the string null. The allocation failure is forced through the buffer heap statistics'
 * FailCountdown.
 */
#include "foundation/Buffer.h"
#include "foundation/Exception.h"
#include "resources/ids.h"
#include "services/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A null string gives a non-null empty text but a null buffer. Compare treats both "" and nullptr
// as equal to it, and assigning nullptr returns it to null.
TEST(String, NullStringReadsAsEmptyText) {
  app::String s;
  EXPECT_TRUE(s.IsNull());
  ASSERT_NE(s.GetText(), nullptr);
  EXPECT_STREQ(s.GetText(), "");
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.Compare(""), 0);
  EXPECT_EQ(s.Compare(nullptr), 0);
  EXPECT_LT(s.Compare("a"), 0);
  s.Fit();
  EXPECT_TRUE(s.IsNull());
  s.Assign("x");
  s.Assign(static_cast<const char *>(nullptr));
  EXPECT_TRUE(s.IsNull());
}

TEST(String, CopiesShareUntilWritten) {
  app::String a("first");
  app::String b(a);
  // Equal text pointers mean the copy shares the block; writing through b's buffer must leave a
  // untouched.
  EXPECT_EQ(a.GetText(), b.GetText()); // one block
  b.GetBuffer()[0] = 'F';
  EXPECT_STREQ(a.GetText(), "first");
  EXPECT_STREQ(b.GetText(), "First");
  app::String null;
  b.Assign(null);
  EXPECT_TRUE(b.IsNull());
  b.Append("x");
  EXPECT_STREQ(a.GetText(), "first");
  // Appending a string's own text must still read "first" whole while the string grows.
  a.Append(a.GetText()); // appending its own text
  EXPECT_STREQ(a.GetText(), "firstfirst");
}

TEST(String, CompareOrdersBytesUnsigned) {
  app::String s("abc");
  EXPECT_EQ(s.Compare("abc"), 0);
  EXPECT_LT(s.Compare("abd"), 0);
  EXPECT_GT(s.Compare("ab"), 0);
  // Byte 0xE9 ranks above 'z' and above the end of text, so bytes compare as unsigned.
  EXPECT_LT(s.Compare("abc\xe9"), 0);
  EXPECT_GT(app::String("\xe9").Compare("z"), 0);
}

TEST(String, SetSizeZeroesAndFitTrims) {
  app::String s("abc");
  s.SetSize(10);
  const char *bytes = s.GetText();
  for (int i = 3; i < 10; ++i)
    EXPECT_EQ(bytes[i], '\0') << i;
  // Ten bytes fill a size of 10 with no terminator; GetLength still reports 10, and Fit keeps all
  // ten.
  std::memcpy(s.GetBuffer(), "abcdefghij", 10); // no terminator left
  EXPECT_EQ(s.GetLength(), 10);                 // never counts past the buffer
  s.Fit();
  EXPECT_STREQ(s.GetText(), "abcdefghij");
  // Size zero makes the string null again.
  s.SetSize(0);
  EXPECT_TRUE(s.IsNull());
}

TEST(String, LinesOfAPromptAndTip) {
  app::String source("Show or hide the tool bar.\nShow ToolBar");
  app::String line("unchanged");
  ASSERT_TRUE(line.ExtractLine(source, 0));
  EXPECT_STREQ(line.GetText(), "Show or hide the tool bar.");
  ASSERT_TRUE(line.ExtractLine(source, 1));
  EXPECT_STREQ(line.GetText(), "Show ToolBar");
  EXPECT_FALSE(line.ExtractLine(source, 2));
  EXPECT_STREQ(line.GetText(), "Show ToolBar");

  EXPECT_EQ(app::String("no line feed").FindLine(1), nullptr);
  app::String trailing("a\n");
  ASSERT_NE(trailing.FindLine(1), nullptr);
  EXPECT_STREQ(trailing.FindLine(1), "");
  EXPECT_TRUE(line.ExtractLine(trailing, 1));
  EXPECT_STREQ(line.GetText(), "");
  EXPECT_EQ(app::String().FindLine(1), nullptr);
  EXPECT_EQ(app::String("a\nb").FindLine(-1), nullptr);
  // Extracting from the string itself must read the source before overwriting it.
  line.ExtractLine(line, 0); // from itself
  EXPECT_STREQ(line.GetText(), "");
}

TEST(String, FormatProducesLongTextsWhole) {
  std::string name(259, 'n');
  app::String s;
  s.Format("%s is an invalid file.", name.c_str());
  // " is an invalid file." is 20 characters, so the result is 279 long.
  EXPECT_EQ(s.GetLength(), 259 + 20);
  EXPECT_EQ(std::string(s.GetText()), name + " is an invalid file.");
  // Formatting with its own text as the argument keeps the same 279 characters.
  s.Format("%s", s.GetText()); // its own text as an argument
  EXPECT_EQ(s.GetLength(), 259 + 20);
  std::string big(5000, 'b');
  s.Format("%s|%d", big.c_str(), 7);
  EXPECT_EQ(std::string(s.GetText()), big + "|7");
}

TEST(String, LoadAndFormatResource) {
  app::String s;
  ASSERT_TRUE(s.Load(IDS_PRODUCT_NAME));
  EXPECT_STREQ(s.GetText(), "Brushmote");
  s.FormatResource(IDS_ERROR_INVALID_FILE, "c:\\x.spr");
  EXPECT_STREQ(s.GetText(), "c:\\x.spr is an invalid file.");
  // An id with no entry makes Load return false and leaves the string null; FormatResource then
  // gives empty text.
  EXPECT_FALSE(s.Load(59999)); // no such entry
  EXPECT_TRUE(s.IsNull());
  s.FormatResource(59999, 1);
  EXPECT_STREQ(s.GetText(), "");
}

TEST(String, FailedBuildLeavesTheStringNull) {
  app::String s("old text");
  // A countdown of 0 makes the next allocation fail. Format must throw and leave the string null
  // rather than keep "old text".
  app::GetBufferHeapStatistics().FailCountdown = 0;
  EXPECT_THROW(s.Format("%d", 5), app::Exception);
  EXPECT_TRUE(s.IsNull());
  s.Assign("old text");
  app::GetBufferHeapStatistics().FailCountdown = 0;
  EXPECT_THROW(s.Load(IDS_PRODUCT_NAME), app::Exception);
  EXPECT_TRUE(s.IsNull());
  // Setting the countdown back to -1 keeps the forced failure from reaching later allocations.
  app::GetBufferHeapStatistics().FailCountdown = -1;
}

} // namespace
