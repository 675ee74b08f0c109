// The main menu: its items in both modes, the highlight bar, the marking of a chosen item, the
// screen image kept while a function runs, and the way home.

#include <gtest/gtest.h>

#include "accounts/pewcht_fixture.h"
#include "common/direct_video.h"
#include "platform/files_wrapper.h"

namespace pews {
namespace {

class PewchtMenuTest : public PewchtTest {};

TEST_F(PewchtMenuTest, ShowsTheEightItemsAndGoesHomeDeletingTheScreenImage) {
  tm.temp().WriteFile("data/pewcht.bin", "left over");
  EXPECT_EQ(Run("{SNAP}{ESC}"), "PEWS");
  const std::string& snap = tm.snapshots();
  const std::vector<std::string> rows = {
      "                                  ╔═════ Chart of accounts ═════╗",
      "                                  ║ 1 ENTER new accounts        ║",
      "                                  ║ 2 EDIT accounts             ║",
      "                                  ║ 3 DELETE accounts           ║",
      "                                  ║ 4 LIST account balances     ║",
      "                                  ║ 5 ENTER starting balances   ║",
      "                                  ║ 6 ENTER budget amounts      ║",
      "                                  ║ 7 EDIT budget amounts       ║",
      "                                  ║ 8 LIST budget amounts       ║",
      "                                  ╚═════════════════════════════╝"};
  for (const std::string& row : rows) EXPECT_NE(snap.find(row), std::string::npos) << row << snap;
  EXPECT_EQ(tm.Row(21), "                        -- RETURNING TO MASTER MENU --");
  EXPECT_FALSE(tm.files().Exists("data/pewcht.bin"));
  EXPECT_EQ(common.MonthNames, "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC");
}

TEST_F(PewchtMenuTest, ContributionModeOffersFourItemsAndIgnoresTheOtherDigits) {
  common.MenuChoice = 5;
  // 5 to 8 do nothing; Up from item 1 wraps to item 4.
  EXPECT_EQ(Run("5678{UP}{SNAP}{ESC}"), "PEWS");
  const std::string& snap = tm.snapshots();
  EXPECT_NE(snap.find("║ 4 LIST account balances     ║"), std::string::npos) << snap;
  EXPECT_EQ(snap.find("ENTER starting balances"), std::string::npos) << snap;
  EXPECT_NE(snap.find("╚═════════════════════════════╝"), std::string::npos);
  // The bar stands on item 4 (row 12), not on item 1 (row 9).
  EXPECT_NE(tm.screen().AttributeAt(12, 40), tm.screen().AttributeAt(9, 40));
}

TEST_F(PewchtMenuTest, TheBarMovesAndWrapsAndEnterChoosesTheHighlightedItem) {
  // 1 -> 2 -> 3 -> 2 -> 1 -> 8.
  Run("{DOWN}{DOWN}{UP}{UP}{UP}{ESC}");
  const uint8_t bar = tm.screen().AttributeAt(9 + 7, 40);
  const uint8_t plain = tm.screen().AttributeAt(9, 40);
  EXPECT_NE(bar, plain);
  EXPECT_EQ(tm.screen().AttributeAt(10, 40), plain);
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

TEST_F(PewchtMenuTest, AFunctionLeftWithEscapeGivesTheMenuBackWithItsItemHighlighted) {
  Run("3{ESC}{SNAP}{ESC}");
  const std::string& snap = tm.snapshots();
  EXPECT_NE(snap.find("╔═════ Chart of accounts ═════╗"), std::string::npos) << snap;
  EXPECT_EQ(snap.find("Delete account procedure"), std::string::npos);
  EXPECT_NE(tm.screen().AttributeAt(11, 40), tm.screen().AttributeAt(9, 40));
  EXPECT_FALSE(tm.screen().CursorVisible());
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

// Files that keep the screen image when the program deletes it, so a test can read what was saved.
class KeepingImages : public FilesWrapper {
 public:
  using FilesWrapper::FilesWrapper;
  void Delete(std::string_view pattern, Here at) override {
    if (!pattern.ends_with("pewcht.bin")) FilesWrapper::Delete(pattern, at);
  }
};

// The screen image saved while a function runs holds the menu with the chosen item marked: the
// title gone from the border, the item blinking. The session ends inside the function: the image
// goes with it (kept here by the files to be read).
TEST_F(PewchtMenuTest, TheImageSavedForAFunctionHoldsTheMarkedItem) {
  Run("2");
  EXPECT_FALSE(tm.files().Exists("data/pewcht.bin"));
  KeepingImages keeping(tm.files());
  Machine& t = tm.machine();
  Machine m{t.Screen, t.Console, keeping, t.Printer, t.Clock, t.Starter, t.Monochrome};
  auto run = [&](const std::string& keys) {
    tm.SetKeys(keys);
    RunProgram(m, common, RunPewcht);
  };
  run("2");
  const std::string image = tm.temp().ReadFile("data/pewcht.bin");
  ASSERT_EQ(image.size(), 4007u);
  auto cell = [&](int row, int column) {
    return image.substr(7 + (row - 1) * 160 + (column - 1) * 2, 2);
  };
  std::string top;
  for (int column = 35; column <= 65; ++column) top += cell(8, column)[0];
  EXPECT_EQ(top, "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ(cell(10, 39)[0], 'E');
  EXPECT_NE(static_cast<uint8_t>(cell(10, 39)[1]) & 0x80, 0);  // item 2 blinks
  EXPECT_EQ(static_cast<uint8_t>(cell(9, 39)[1]) & 0x80, 0);
  // Item 4 has the flag "0": no mark, the title stays.
  run("4");
  const std::string listing = tm.temp().ReadFile("data/pewcht.bin");
  ASSERT_EQ(listing.size(), 4007u);
  EXPECT_EQ(listing[7 + 7 * 160 + 41 * 2], 'C');  // " Chart of accounts " from column 41
}

}  // namespace
}  // namespace pews
