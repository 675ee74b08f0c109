#include "menus/menus.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <utility>

#include "common/error_log.h"
#include "common/menu_screen.h"
#include "menus/menus_steps.h"
#include "platform/run_time_error.h"

namespace pews::menus {
namespace {

// One menu item: the key, what the screen calls it, the program it starts and the MenuChoice
// the program gets.
struct MenuItem {
  char Key;
  const char* Text;
  const char* Program;
  float MenuChoice;
};

// clang-format off
constexpr MenuItem kPewsItems[] = {
    {'1', "CONTRIBUTION ENTRY",             "PEWCON",   0},
    {'2', "CHART OF ACCOUNTS AND BUDGET",   "PEWCHT",   0},
    {'3', "CONTRIBUTION STATEMENTS",        "GIVSTMT",  0},
    {'4', "MEMBERSHIP LISTINGS",            "PEWLST",   0},
    {'5', "CONTRIBUTION MENU",              "CONTRIB",  0},
    {'6', "MEMBER MAINTENANCE",             "PEWMBR",   0},
};
constexpr MenuItem kContribItems[] = {
    {'1', "ENVELOPE NUMBERS",               "PEWENV",   1},
    {'2', "PLEDGE COMPARISON REPORT",       "GIVLOG2",  1},
    {'3', "CONTRIBUTION LOG",               "GIVLOG2",  7},
    {'4', "PLEDGE/GIVING HISTORY",          "GIVLOG2",  8},
    {'5', "CONTRIBUTION ACCOUNTS",          "PEWCHT",   5},
    {'6', "MEMBER SELECTION FOR A REPORT",  "PEWLST",   6},
    {'7', "ARCHIVE THE CONTRIBUTION YEAR",  "PEWARCHC", 7},
    {'8', "RETRIEVE AN ARCHIVED YEAR",      "PEWRETC",  8},
    {'9', "CLOSE THE YEAR, OPEN THE NEXT",  "PEWCLOSE", 9},
};
// clang-format on

constexpr int kBoxLeft = 18;
constexpr int kBoxRight = 63;
constexpr int kBoxTop = 7;
constexpr int kLowestBoxBottom = kMenuMessageRow - 1;
constexpr int kKeyColumn = 22;
constexpr int kItemColumn = 29;
constexpr int kPromptColumn = 24;
constexpr const char* kPromptText = "PRESS THE KEY OF YOUR CHOICE: ";
constexpr const char* kRetrievePrompt = "YEAR TO RETRIEVE (4 DIGITS): ";
constexpr const char* kRetrieveItemProgram = "PEWRETC";
constexpr const char* kCloseYearItemProgram = "PEWCLOSE";

// Items is a view and the two pointers are not owned, so what they refer to must outlive the menu;
// the item tables and string literals here do.
struct Menu {
  std::string Title;
  std::span<const MenuItem> Items;
  const char* EscapeText;
  const char* EscapeProgram;  // started on [ESC]; none: [ESC] leaves the menu
};

// The key of an item in brackets, highlighted, and its text on the menu box.
void DrawItemLine(Machine& m, const CommonBlock& common, int row, std::string_view key,
                  std::string_view text) {
  const int box = common.Colour(kSchemeMenu, kRoleMenuBox);
  PutText(m, row, kKeyColumn, "[" + std::string(key) + "]",
          common.Colour(kSchemeMenu, kRoleHighlight), box);
  PutText(m, row, kItemColumn, text, common.Colour(kSchemeMenu, kRoleText), box);
}

// Blanks the prompt row and shows `prompt` on it; returns the column just after it.
int ShowPrompt(Machine& m, const CommonBlock& common, std::string_view prompt) {
  // The row is blanked first because the two prompts differ in length and typed digits may still
  // stand after the old one.
  ClearMenuRow(m, common, kMenuPromptRow);
  PutText(m, kMenuPromptRow, kPromptColumn, prompt, common.Colour(kSchemeMenu, kRoleText),
          common.Colour(kSchemeMenu, kRoleBackground));
  return kPromptColumn + static_cast<int>(prompt.size());
}

void DrawPrompt(Machine& m, const CommonBlock& common) {
  const int column = ShowPrompt(m, common, kPromptText);
  PutText(m, kMenuPromptRow, column, "_", common.Colour(kSchemeMenu, kRoleInput),
          common.Colour(kSchemeMenu, kRoleBackground));
  m.Screen.Locate(kMenuPromptRow, column);
}

void DrawMenu(Machine& m, const CommonBlock& common, const Menu& menu) {
  DrawMenuHeading(m, common, MenuChurchName(m, common), menu.Title);
  const int items = static_cast<int>(menu.Items.size());
  // A long menu starts higher, so that its box ends above the message row.
  const int top = std::min(kBoxTop, kLowestBoxBottom - items - 5);
  const int bottom = top + items + 5;
  DrawDoubleBox(m, top, kBoxLeft, bottom, kBoxRight, common.Colour(kSchemeMenu, kRoleRule),
                common.Colour(kSchemeMenu, kRoleMenuBox));
  for (int i = 0; i < items; ++i) {
    DrawItemLine(m, common, top + 2 + i, std::string(1, menu.Items[i].Key), menu.Items[i].Text);
  }
  DrawItemLine(m, common, bottom - 2, "ESC", menu.EscapeText);
  DrawPrompt(m, common);
}

const MenuItem* FindItem(const Menu& menu, Key key) {
  for (const MenuItem& item : menu.Items) {
    if (key.Code == static_cast<uint8_t>(item.Key)) return &item;
  }
  return nullptr;
}

// Starts `program` unless it is not installed; then, or when the start fails, the message row
// says so and the menu goes on (false).
bool StartFromMenu(Machine& m, CommonBlock& common, std::string_view program) {
  const std::string name(program);
  const std::string not_installed = name + " IS NOT INSTALLED YET...PLEASE CHOOSE ANOTHER ITEM";
  if (!m.Starter.Exists(program)) {
    ShowMenuMessage(m, common, kMenuMessageRow, not_installed);
    return false;
  }
  try {
    StartProgram(m, program, common);
  } catch (const RunTimeError& e) {
    if (e.Number != kErrFileNotFound) LogRunTimeError(m, e);
    ShowMenuMessage(m, common, kMenuMessageRow,
                    e.Number == kErrFileNotFound ? not_installed
                                                 : "CANNOT START " + name + " (ERROR NUMBER " +
                                                       std::to_string(e.Number) + ")");
  }
  return false;
}

// The year to retrieve on the prompt row: four digits and [ENTER]. Backspace takes back a digit;
// other keys (and [ENTER] before four digits) sound the bell. Empty on [ESC].
std::string AskRetrieveYear(Machine& m, const CommonBlock& common) {
  const int input = common.Colour(kSchemeMenu, kRoleInput);
  const int background = common.Colour(kSchemeMenu, kRoleBackground);
  const int column = ShowPrompt(m, common, kRetrievePrompt);
  std::string year;
  for (;;) {
    PutText(m, kMenuPromptRow, column, year + std::string(4 - year.size(), '_'), input, background);
    m.Screen.Locate(kMenuPromptRow, column + static_cast<int>(std::min<size_t>(year.size(), 3)));
    const Key key = m.ReadKey();
    ClearMenuRow(m, common, kMenuMessageRow);
    if (key == kKeyEscape) return "";
    if (key == kKeyEnter && year.size() == 4) return year;
    if (key == kKeyBackspace && !year.empty()) {
      year.pop_back();
    } else if (key.Code >= '0' && key.Code <= '9' && year.size() < 4) {
      year += static_cast<char>(key.Code);
    } else {
      ShowMenuMessage(m, common, kMenuMessageRow, "PLEASE TYPE THE YEAR AS FOUR DIGITS");
    }
  }
}

// Whether the office means to close the open year: what the closing does on the message rows,
// then "[Y/N]" on the prompt row; Y yes, N or [ESC] no, other keys the bell.
bool ConfirmCloseYear(Machine& m, const CommonBlock& common) {
  const std::string year = common.ContribYear;
  const std::string next =
      year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos
          ? std::to_string(std::stoi(year) + 1)
          : "THE NEXT";
  ShowMenuMessageWrapped(m, common, kMenuMessageRow,
                         "KEEPS THE FILES IN closed-years/" + year + ", WRITES giv" + year +
                             ".dat, MAKES NEXT YEAR'S PLEDGES THIS YEAR'S, EMPTIES THE " +
                             "CONTRIBUTIONS AND OPENS " + next);
  const int text = common.Colour(kSchemeMenu, kRoleText);
  const int highlight = common.Colour(kSchemeMenu, kRoleHighlight);
  const int background = common.Colour(kSchemeMenu, kRoleBackground);
  int column = ShowPrompt(m, common, "CLOSE " + year + " AND OPEN " + next + "? ");
  for (const auto& [part, colour] : {std::pair<std::string, int>{"[", text},
                                     {"Y", highlight},
                                     {"/", text},
                                     {"N", highlight},
                                     {"]: ", text}}) {
    PutText(m, kMenuPromptRow, column, part, colour, background);
    column += static_cast<int>(part.size());
  }
  PutText(m, kMenuPromptRow, column, "_", common.Colour(kSchemeMenu, kRoleInput), background);
  m.Screen.Locate(kMenuPromptRow, column);
  for (;;) {
    const Key key = m.ReadKey();
    const int letter = std::toupper(key.Code);
    if (letter == 'Y' || letter == 'N' || key == kKeyEscape) {
      for (int row = kMenuMessageRow; row < kMenuPromptRow; ++row) ClearMenuRow(m, common, row);
      return letter == 'Y';
    }
    m.Bell();
  }
}

// Shows `menu` and takes keys until a program is started or [ESC] leaves the menu.
void RunMenu(Machine& m, CommonBlock& common, const Menu& menu) {
  DrawMenu(m, common, menu);
  for (;;) {
    const Key key = m.ReadKey();
    ClearMenuRow(m, common, kMenuMessageRow);
    if (key == kKeyEscape) {
      if (menu.EscapeProgram == nullptr) return;
      common.MenuChoice = 0;
      StartFromMenu(m, common, menu.EscapeProgram);
      DrawPrompt(m, common);
      continue;
    }
    const MenuItem* item = FindItem(menu, key);
    if (item == nullptr) {
      m.Bell();
      continue;
    }
    const std::string program = item->Program;
    if (program == kRetrieveItemProgram && m.Starter.Exists(program)) {
      const std::string year = AskRetrieveYear(m, common);
      DrawPrompt(m, common);
      if (year.empty()) continue;
      common.RetrieveYear = year;
    }
    if (program == kCloseYearItemProgram && m.Starter.Exists(program)) {
      const bool close = ConfirmCloseYear(m, common);
      DrawPrompt(m, common);
      if (!close) continue;
    }
    common.MenuChoice = item->MenuChoice;
    StartFromMenu(m, common, program);
    DrawPrompt(m, common);
  }
}

}  // namespace

void RunPews(Machine& m, CommonBlock& common) {
  RunMenu(m, common, Menu{"M A S T E R   M E N U", kPewsItems, "LEAVE THE SYSTEM", nullptr});
}

void RunContrib(Machine& m, CommonBlock& common) {
  // The title is put together on each call, so it shows the ContribYear the block holds at that
  // moment.
  RunMenu(m, common,
          Menu{"C O N T R I B U T I O N   M E N U   " + common.ContribYear, kContribItems,
               "MASTER MENU", "PEWS"});
}

}  // namespace pews::menus
