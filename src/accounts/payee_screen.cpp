/*
 * Takes a vendor's details from the keyboard, for a new payee or over a stored record. Both ways
 * draw the same form and let RunParts walk through kParts, one entry per piece of a field,
 * collecting the texts in a Typed array with the same indexes. NewValues or EditedValues then
 * joins the pieces into a VendorRecord by fixed index, so a change to the order of kParts has to
 * be made in both. EnterNewPayee only returns its record, while EditPayee writes to the vendor
 * file itself.
 */
#include "accounts/payee_screen.h"

#include <array>
#include <string>

#include "accounts/chart_fields.h"
#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "formats/account_chains.h"
#include "formats/field_text.h"
#include "formats/right_text.h"

namespace pews::pewcht {
namespace {

// The details of a payee, field by field.
enum Field {
  kPayableTo,
  kAddress,
  kCity,
  kState,
  kZip,
  kPhone,
  kPayment,
  kVendorNumber,
  kEstablished,
  kExpires,
};
enum class PartKind { kText, kDigits, kDollars, kCents };
struct Part {
  Field Of;
  PartKind Kind;
  int Row;
  // The dollars, with last column 33 and width 6, fill columns 28 to 33; the cents, with last
  // column 36 and width 2, fill 35 and 36.
  int Column;  // the first position; for an amount, its last
  int Width;
};
// The parts in the order of entry. On screen: keep.
// clang-format off
constexpr Part kParts[] = {
    {kPayableTo,    PartKind::kText,    7,  22, 20},
    {kAddress,      PartKind::kText,    8,  19, 20},
    {kCity,         PartKind::kText,    9,  16, 15},
    {kState,        PartKind::kText,    9,  41,  2},
    {kZip,          PartKind::kText,    9,  51,  5},
    {kZip,          PartKind::kText,    9,  57,  4},
    {kPhone,        PartKind::kDigits,  10, 18,  3},
    {kPhone,        PartKind::kDigits,  10, 23,  3},
    {kPhone,        PartKind::kDigits,  10, 27,  4},
    {kPayment,      PartKind::kDollars, 12, 33,  6},
    {kPayment,      PartKind::kCents,   12, 36,  2},
    {kVendorNumber, PartKind::kText,    14, 37, 16},
    {kEstablished,  PartKind::kDigits,  15, 37,  2},
    {kEstablished,  PartKind::kDigits,  15, 40,  2},
    {kEstablished,  PartKind::kDigits,  15, 43,  2},
    {kExpires,      PartKind::kDigits,  16, 32,  2},
    {kExpires,      PartKind::kDigits,  16, 35,  2},
    {kExpires,      PartKind::kDigits,  16, 38,  2},
};
// clang-format on
constexpr int kPartCount = static_cast<int>(std::size(kParts));
constexpr int kPaymentTemplateColumn = 28;
constexpr const char* kPaymentTemplate = "______.__";
// An amount part gives its last column, so the completed cents need their own starting column for
// display.
constexpr int kShownCentsColumn = 35;
// The ten-character picture started here ends at column 36, where the cents of the template end.
constexpr int kShownPaymentColumn = 27;

using Typed = std::array<std::string, kPartCount>;

void DrawPayeeScreen(Machine& m, const PewchtRun& run) {
  ClearRows(m, run, 1, 24);
  PrintAt(m, run.Common, kSchemeEntry, 3, 28, "VENDOR INFORMATION ENTRY", kRoleHighlight);
  DrawRule(m, run, 5);
  // The underscores start where the cursor stands after the label, so the label's length fixes the
  // field's place: "Payable to: " is 12 characters from column 10, which gives column 22, as in
  // kParts. Changing a label's length means changing its part as well. A count of 0 is for fields
  // without blanks or with separators, whose template is printed apart.
  auto label = [&](int row, int column, const char* text, int underscores) {
    PrintAt(m, run.Common, kSchemeEntry, row, column, text);
    if (underscores > 0)
      PrintAt(m, run.Common, kSchemeEntry, row, m.Screen.CursorColumn(),
              std::string(underscores, '_'), kRoleInput);
  };
  label(7, 10, "Payable to: ", 20);
  label(8, 10, "Address: ", 20);
  label(9, 10, "City: ", 15);
  label(9, 34, "State: ", 2);
  label(9, 46, "Zip: ", 0);
  PrintAt(m, run.Common, kSchemeEntry, 9, 51, "_____-____", kRoleInput);
  label(10, 10, "Phone: ", 0);
  PrintAt(m, run.Common, kSchemeEntry, 10, 17, "(___) ___-____", kRoleInput);
  label(12, 10, "Standard payment ", 0);
  PrintAt(m, run.Common, kSchemeEntry, 12, 27, "$______.__", kRoleInput);
  label(14, 10, "Vendor number(for church): ", 16);
  label(15, 10, "Date account established:  ", 0);
  PrintAt(m, run.Common, kSchemeEntry, 15, 37, "__/__/__", kRoleInput);
  label(16, 10, "Date account expires: ", 0);
  PrintAt(m, run.Common, kSchemeEntry, 16, 32, "__/__/__", kRoleInput);
  DrawRule(m, run, 18);
}

// Cuts trailing spaces only; a field of nothing but spaces becomes empty. On the form this leaves
// the underscores visible after a short value.
std::string Trimmed(const std::string& field) {
  const size_t last = field.find_last_not_of(' ');
  return last == std::string::npos ? "" : field.substr(0, last + 1);
}

// The stored details at their places, for the edit.
void ShowStoredPayee(Machine& m, const PewchtRun& run, const VendorRecord& v) {
  PrintAt(m, run.Common, kSchemeEntry, 7, 22, Trimmed(v.PayableTo), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 8, 19, Trimmed(v.VendorAddress), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 9, 16, Trimmed(v.VendorCity), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 9, 41, Trimmed(v.VendorState), kRoleInput);
  std::string zip = v.VendorZip;
  // Padding to the full nine characters keeps the substr calls below within the string when a
  // shorter zip is stored.
  zip.resize(9, ' ');
  PrintAt(m, run.Common, kSchemeEntry, 9, 51, Trimmed(zip.substr(0, 5)), kRoleInput);
  // A blank or zero extension is not shown, which leaves the template's underscores in place.
  if (FieldValue(zip.substr(5, 4)) > 0)
    PrintAt(m, run.Common, kSchemeEntry, 9, 57, zip.substr(5, 4), kRoleInput);
  std::string phone = v.VendorPhone;
  // Ten characters for the same reason: area code 3, exchange 3, number 4.
  phone.resize(10, ' ');
  PrintAt(m, run.Common, kSchemeEntry, 10, 18, Trimmed(phone.substr(0, 3)), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 10, 23, Trimmed(phone.substr(3, 3)), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 10, 27, Trimmed(phone.substr(6, 4)), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 12, kShownPaymentColumn,
          FormatPicture("######,.##", v.PaymentCents()), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 14, 37, Trimmed(v.VendorNumber), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 15, 37, SlashedDate(v.EstablishedDate), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 16, 32, SlashedDate(v.ExpiresDate), kRoleInput);
}

// Where [BACKSPACE] at the start of part `p` goes: the part before it in the same field, else the
// first part of the field before (the first field repeats itself).
int PartBefore(int p) {
  // Part 8, the end of the phone, goes back to part 7. Part 6, the start of the phone, goes to
  // part 4, the first half of the zip, and not to part 5.
  if (p == 0) return 0;
  if (kParts[p - 1].Of == kParts[p].Of) return p - 1;
  int q = p - 1;
  while (q > 0 && kParts[q - 1].Of == kParts[q].Of) --q;
  return q;
}

FieldEnd EnterPart(Machine& m, const PewchtRun& run, int p, std::string* text) {
  const Part& part = kParts[p];
  switch (part.Kind) {
    case PartKind::kText:
      return EnterTextField(m, run, part.Row, part.Column, part.Width, text);
    case PartKind::kDigits:
      return EnterDigitField(m, run, part.Row, part.Column, part.Width, text);
    case PartKind::kDollars:
      return EnterAmountField(m, run, part.Row, part.Column, part.Width, text, kPaymentTemplate,
                              kPaymentTemplateColumn);
    case PartKind::kCents: {
      const FieldEnd end = EnterAmountField(m, run, part.Row, part.Column, part.Width, text);
      // Cents are completed only on a normal end; after a step back or [ESC] the text is not used
      // by RunParts.
      if (end == FieldEnd::kTyped) {
        *text = CompletedCents(*text);
        PrintAt(m, run.Common, kSchemeEntry, part.Row, kShownCentsColumn, *text, kRoleInput);
      }
      return end;
    }
  }
  return FieldEnd::kAbandoned;
}

// Nothing typed leaves the payment blank.
std::string PaymentText(const std::string& dollars, const std::string& cents) {
  if (dollars.empty() && cents.empty()) return std::string(8, ' ');
  // The cents are completed here as well, because [ESC] after the dollars leaves their part empty.
  const std::string text = dollars + CompletedCents(cents);
  // Right-aligns the amount in eight characters: a text of five gets three leading spaces. The min
  // keeps the unsigned subtraction from wrapping; a longer text gets no padding and is not cut.
  return std::string(8 - std::min<size_t>(8, text.size()), ' ') + text;
}

// New mode: every value as typed.
VendorRecord NewValues(const Typed& t) {
  // The indexes are positions in kParts: 4 and 5 make the zip, 6 to 8 the phone, 9 and 10 the
  // payment, 12 to 14 and 15 to 17 the two dates. Parts that were not reached are empty strings.
  // The account name and number are not set here.
  VendorRecord v;
  v.PayableTo = t[0];
  v.VendorAddress = t[1];
  v.VendorCity = t[2];
  v.VendorState = t[3];
  v.VendorZip = t[4] + t[5];
  v.VendorPhone = t[6] + t[7] + t[8];
  v.StandardPayment = PaymentText(t[9], t[10]);
  v.VendorNumber = t[11];
  v.EstablishedDate = t[12] + t[13] + t[14];
  v.ExpiresDate = t[15] + t[16] + t[17];
  return v;
}

// Edit mode: an empty field keeps its stored value; the zip and the phone keep theirs on an
// empty first part and take each later part typed after what they hold; an empty dollars part
// keeps the payment; a date changes only when its year is typed.
VendorRecord EditedValues(const Typed& t, VendorRecord v) {
  auto keep_or = [](std::string& field, const std::string& typed) {
    if (!typed.empty()) field = typed;
  };
  keep_or(v.PayableTo, t[0]);
  keep_or(v.VendorAddress, t[1]);
  keep_or(v.VendorCity, t[2]);
  keep_or(v.VendorState, t[3]);
  auto parts = [](std::string& field, const std::string& first, const std::string& later) {
    // With "12345" stored, an empty first part and "6789" typed give "123456789". A first part
    // that is typed replaces the whole stored value, not just its own piece.
    std::string value = first.empty() ? Trimmed(field) : first;
    field = value + later;
  };
  parts(v.VendorZip, t[4], t[5]);
  parts(v.VendorPhone, t[6], t[7] + t[8]);
  if (!t[9].empty()) v.StandardPayment = PaymentText(t[9], t[10]);
  keep_or(v.VendorNumber, t[11]);
  // The year is the last part of a date, so leaving the screen before a year is typed keeps the
  // stored date whole.
  if (!t[14].empty()) v.EstablishedDate = t[12] + t[13] + t[14];
  if (!t[17].empty()) v.ExpiresDate = t[15] + t[16] + t[17];
  return v;
}

// Runs the parts from the first; false when [ESC] left it at part `*abandoned_at`.
bool RunParts(Machine& m, const PewchtRun& run, Typed& typed, bool edit, std::string_view name,
              int* abandoned_at) {
  int p = 0;
  // The index moves both ways: on by one, on by two past skipped cents, or back through
  // PartBefore. A part that is passed again stores its new text over the earlier one, even when
  // the new text is empty.
  while (p < kPartCount) {
    std::string text;
    const FieldEnd end = EnterPart(m, run, p, &text);
    if (end == FieldEnd::kAbandoned) {
      *abandoned_at = p;
      return false;
    }
    if (end == FieldEnd::kSteppedBack) {
      p = PartBefore(p);
      continue;
    }
    typed[static_cast<size_t>(p)] = text;
    if (!edit && p == 0 && text.empty()) {
      // The name is filled in only when the first part ends normally, and is printed so that the
      // form shows what will be stored.
      typed[0] = std::string(name);
      PrintAt(m, run.Common, kSchemeEntry, kParts[0].Row, kParts[0].Column, typed[0], kRoleInput);
    }
    // An empty dollars part in the edit keeps the payment: the cents are not asked.
    if (edit && kParts[p].Kind == PartKind::kDollars && text.empty()) {
      // Cents may remain from an earlier pass if the user stepped back to the dollars, so they are
      // cleared before going on to the vendor number.
      typed[static_cast<size_t>(p + 1)].clear();
      p += 2;
      continue;
    }
    ++p;
  }
  return true;
}

}  // namespace

VendorRecord EnterNewPayee(Machine& m, PewchtRun& run, std::string_view account_name) {
  for (;;) {
    // Declared inside the loop so that a restarted screen begins with every part empty.
    Typed typed;
    DrawPayeeScreen(m, run);
    int abandoned_at = 0;
    // RunParts has to run before abandoned_at is looked at. An [ESC] in a later part makes both
    // tests false, and the form is drawn again.
    if (RunParts(m, run, typed, false, account_name, &abandoned_at) || abandoned_at == 0) {
      return NewValues(typed);
    }
  }
}

void EditPayee(Machine& m, PewchtRun& run, std::string_view number) {
  const VendorLookup found = FindVendor(*run.Files.Vendors, number);
  VendorRecord stored = found.Vendor;
  if (!found.Found) {
    const AccountLookup account = FindAccount(*run.Files.Accounts, number);
    // Starts from an empty record carrying only the account's name and number; EditedValues leaves
    // these two alone, so they reach the file as set here.
    stored = VendorRecord{};
    stored.VendorAccountName = account.Account.AccountName;
    stored.VendorAccount = std::string(number);
  }
  // The form comes first, because it clears the rows and the stored values are printed over its
  // underscores.
  DrawPayeeScreen(m, run);
  ShowStoredPayee(m, run, stored);
  Typed typed;
  int abandoned_at = 0;
  // The result is ignored on purpose: after [ESC] the parts entered so far are still merged and
  // written, and parts not reached are empty and so follow the rules of EditedValues.
  RunParts(m, run, typed, true, "", &abandoned_at);
  const VendorRecord edited = EditedValues(typed, stored);
  // Opened only when the typing is over, so the unit spans the one write and no waiting for keys.
  UnitOfWork unit(m.Files);
  if (found.Found) {
    // The record number found before the edit is used again, so the vendor keeps its place in the
    // file.
    RewriteVendor(*run.Files.Vendors, found.Record, edited);
  } else {
    AppendVendor(*run.Files.Vendors, edited);
  }
  unit.Commit();
}

}  // namespace pews::pewcht
