/*
 * Reads the installation's settings text into an InstallationSettings and writes it back, either
 * whole or with one value changed. LoadSettings finds the file, reads it with ReadSettingsFile,
 * lets ParseSettings split it into sections and keys that Apply stores, and then resolves the
 * drive directories. FormatSettings builds a full text from the settings, while WithSetting edits
 * an existing text so that other lines and their comments stay. Both writers go through Quoted,
 * the counterpart of ValueOf, so a change to the quoting or comment rules must be made on both
 * sides.
 */
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace pews {

namespace {

// Carriage return is not among the blanks, so callers that split lines take it off themselves
// before they trim.
constexpr std::string_view kSpaces = " \t";

// The result is a view into `text`, so the caller's string must outlive it. Text of nothing but
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpaces);
  return text.substr(first, last - first + 1);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Empty text is refused, so a caller that allows an empty value must test for it first, as the
// year and today checks in Apply do.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether six digits MMDDYY name a day of the calendar (the year 20YY).
bool IsDate(std::string_view mmddyy) {
  // The caller must already have made sure of six digits, because nothing here checks the length.
  // For 022924 this gives month 2, day 29 and year 2024.
  const int month = (mmddyy[0] - '0') * 10 + (mmddyy[1] - '0');
  const int day = (mmddyy[2] - '0') * 10 + (mmddyy[3] - '0');
  const int year = 2000 + (mmddyy[4] - '0') * 10 + (mmddyy[5] - '0');
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays. Only the lower bound of the day is tested here;
  // the upper one depends on the month. For 022924 the limit is 28 + 1, so day 29 passes; for
  // 022923 it is 28 and the day fails.
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The value of "key = value ; comment": a comment starts at ";" or "#" at the value's start or
// after a blank, so "|lp -d x;y" keeps its ";". A value in double quotes is taken as it stands
// (blanks, ";", "#" and quotes included) up to the first quote that only a comment follows.
// Nothing when there is no such quote.
std::optional<std::string> ValueOf(std::string_view raw) {
  std::string_view text = Trim(raw);
  if (!text.empty() && text.front() == '"') {
    // The closing quote is the first one followed by nothing but a comment.
    for (size_t close = text.find('"', 1); close != std::string_view::npos;
         close = text.find('"', close + 1)) {
      // For "a"b" ; note the quote after a is followed by b, so the search goes on; the next one
      // is followed by a comment, and the value is a"b.
      const std::string_view rest = Trim(text.substr(close + 1));
      if (rest.empty() || rest.front() == ';' || rest.front() == '#') {
        return std::string(text.substr(1, close - 1));
      }
    }
    return std::nullopt;
  }
  // In a;b ; note the first semicolon follows a letter and stays, while the second follows a blank
  // and cuts the text. The blank left at the end goes with the last Trim, which leaves a;b.
  for (size_t i = 0; i < text.size(); ++i) {
    if ((text[i] == ';' || text[i] == '#') &&
        (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
      text = text.substr(0, i);
      break;
    }
  }
  return std::string(Trim(text));
}

// A value written so that ValueOf gives it back: quoted when blanks at its ends, a quote at its
// start or a comment sign would change it.
std::string Quoted(const std::string& value) {
  // The first character is judged here, so the loop below can start at 1 and look back one place.
  // A semicolon inside a word, as in x;y, needs no quotes because ValueOf does not take it for a
  // comment.
  bool quote =
      !value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '"' ||
                         value.front() == ';' || value.front() == '#' || value.front() == '\t' ||
                         value.back() == '\t');
  for (size_t i = 1; i < value.size() && !quote; ++i) {
    quote = (value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t');
  }
  return quote ? "\"" + value + "\"" : value;
}

std::string LineError(int line, const std::string& what) {
  return std::string(kPewsIni) + " line " + std::to_string(line) + ": " + what;
}

// One "key = value" of a section; false with `problem` set when the value cannot be used.
bool Apply(InstallationSettings& s, const std::string& section, const std::string& key,
           const std::string& value, std::string* problem) {
  // Section and key arrive in lower case from ParseSettings. A section or key that no branch knows
  // falls through to the final return and counts as accepted, so a misspelt key is ignored without
  // a message.
  if (section == "installation") {
    if (key == "data_path") {
      s.DataPath = value;
    } else if (key == "system_path") {
      s.SystemPath = value;
    } else if (key == "contribution_year") {
      if (!value.empty() && !(value.size() == 4 && AllDigits(value))) {
        *problem = "contribution_year must be four digits";
        return false;
      }
      s.ContribYear = value;
    } else if (key == "install_options") {
      s.InstallOptions = value;
    } else if (key == "data_file_option") {
      s.DataFileOption = value;
    } else if (key == "data_file_override") {
      s.DataFileOverride = value;
    } else if (key == "code_counts") {
      s.CodeCounts = value;
    } else if (key == "attendance") {
      // The list is emptied first, so a repeated attendance line replaces the earlier names
      // instead of adding to them.
      s.AttendanceKinds.clear();
      size_t start = 0;
      // The bound includes value.size() because a comma at the very end leaves `start` there;
      // substr then gives an empty name, which is skipped. So "A, ,B," yields just A and B.
      while (start <= value.size()) {
        const size_t comma = value.find(',', start);
        std::string name =
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!name.empty()) s.AttendanceKinds.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (s.AttendanceKinds.size() > kMaxAttendanceKinds) {
        *problem = "attendance names at most " + std::to_string(kMaxAttendanceKinds) + " kinds";
        return false;
      }
    } else if (key == "today") {
      if (!value.empty() && !(value.size() == 6 && AllDigits(value))) {
        *problem = "today must be empty or six digits MMDDYY";
        return false;
      }
      // This must follow the digit check above, since IsDate reads six characters without looking
      // at the length.
      if (!value.empty() && !IsDate(value)) {
        *problem = "today must be a day of the calendar MMDDYY, not " + value;
        return false;
      }
      s.Today = value;
    } else if (key == "monochrome") {
      const std::string answer = Lower(value);
      if (answer == "yes" || answer == "true" || answer == "1") {
        s.Monochrome = true;
      } else if (answer == "no" || answer == "false" || answer == "0" || answer.empty()) {
        s.Monochrome = false;
      } else {
        *problem = "monochrome must be yes or no";
        return false;
      }
    } else if (key == "report_files") {
      const std::string code = Lower(value);
      if (code == "utf-8" || code == "utf8") {
        s.Utf8ReportFiles = true;
      } else if (code == "pc" || code.empty()) {
        s.Utf8ReportFiles = false;
      } else {
        *problem = "report_files must be utf-8 or pc";
        return false;
      }
    }
  } else if (section == "printer") {
    if (key == "target") s.PrinterTarget = value;
  } else if (section == "drives") {
    const bool is_letter = !key.empty() && key[0] >= 'a' && key[0] <= 'z';
    // Drives are kept under the capital letter, so a = disks/a fills Drives['A']. Indexing creates
    // the entry when it is missing, which lets the directory and the capacity come in either
    // order; ParseSettings looks afterwards for drives that got no directory.
    if (is_letter && key.size() == 1) {
      s.Drives[static_cast<char>(std::toupper(key[0]))].Directory = value;
    } else if (is_letter && key.substr(1) == "_capacity") {
      // A capacity in bytes; anything beyond 18 digits is no diskette anyone has.
      if (!AllDigits(value) || value.size() > 18) {
        *problem = key + " must be a number of bytes";
        return false;
      }
      // With digits only and at most 18 of them the value stays below the long long limit of about
      // 9.2e18, so stoll cannot throw here.
      s.Drives[static_cast<char>(std::toupper(key[0]))].Capacity = std::stoll(value);
    }
  }
  return true;
}

// "key = value" padded so that the comment starts in column 30.
std::string Entry(const std::string& key, const std::string& value, const char* comment) {
  std::string line = key + " =";
  if (!value.empty()) line += " " + Quoted(value);
  if (comment != nullptr) {
    // The padding ends at 29 characters, which puts the semicolon in column 30. A longer line
    // still gets one blank, and ValueOf needs that blank to see the comment: a line of 40
    // characters grows to 41 before the semicolon.
    line.resize(std::max<size_t>(line.size() + 1, 29), ' ');
    line += "; ";
    line += comment;
  }
  return line + "\n";
}

// Reads the settings file at `path` into `text`: only a regular file of at most
// kMaxSettingsBytes, so a directory, a device or a runaway file is named instead of read. The
// reason it cannot be read, or empty.
std::string ReadSettingsFile(const std::filesystem::path& path, std::string* text) {
  const std::string name = std::string(kPewsIni) + " (" + path.string() + ")";
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe. The type is
  // then tested on the open descriptor, so what is checked is the very file that is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      return std::string(kPewsIni) + " not found in " + path.parent_path().string();
    }
    return name + " cannot be read: " + std::strerror(errno);
  }
  struct stat info {};
  std::string why;
  if (::fstat(fd, &info) != 0) {
    why = name + " cannot be read: " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    why = name + " is a directory, not a settings file";
  } else if (!S_ISREG(info.st_mode)) {
    why = name + " is not a plain file (a device or a pipe), not a settings file";
  } else if (info.st_size > kMaxSettingsBytes) {
    why = name + " is too large for a settings file (" + std::to_string(info.st_size) +
          " bytes; at most " + std::to_string(kMaxSettingsBytes) + ")";
  } else {
    text->assign(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    // A read may return less than was asked for, so it is repeated until the size from fstat is
    // reached. If the file ends sooner, the resize below drops the zero bytes that were not
    // filled.
    while (done < text->size()) {
      const ssize_t got = ::read(fd, text->data() + done, text->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = name + " cannot be read: " + std::strerror(errno);
        break;
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    text->resize(done);
  }
  ::close(fd);
  return why;
}

}  // namespace

// Parsing goes on after a bad line, but only the first problem is kept. The settings are returned
// even then, so a caller must look at `error`, which is empty when all went well, before using
// them.
InstallationSettings ParseSettings(const std::string& text, std::string* error) {
  InstallationSettings settings;
  std::string section;
  std::string first_problem;
  auto note = [&](int line, const std::string& what) {
    if (first_problem.empty()) first_problem = LineError(line, what);
  };
  // A byte order mark, as some editors save UTF-8, is no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                            : text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    // Files with CR LF line ends keep the CR after getline, and Trim would leave it at the end of
    // the value.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // ValueOf judges what follows the bracket, so "[drives] ; disks" passes because its comment
      // reduces to an empty value, while "[drives] x" is reported.
      const std::optional<std::string> rest =
          close == std::string_view::npos ? std::nullopt : ValueOf(line.substr(close + 1));
      if (!rest || !rest->empty()) {
        note(number, "a section name must stand alone in [ ]");
        continue;
      }
      section = Lower(Trim(line.substr(1, close - 1)));
      if (section == "installation") settings.InstallationSection = true;
      continue;
    }
    // The first equals sign divides the line, so a value may hold others: target = |lp -o a=b
    // gives the command |lp -o a=b.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      note(number, "expected key = value");
      continue;
    }
    const std::string key = Lower(Trim(line.substr(0, equals)));
    const std::optional<std::string> value = ValueOf(line.substr(equals + 1));
    if (!value) {
      note(number, "a quoted value must end with \" before any comment");
      continue;
    }
    std::string problem;
    if (!Apply(settings, section, key, *value, &problem)) note(number, problem);
  }
  // This waits for the last line because a capacity may stand before its directory. The message
  // has no line number, as the missing entry has no line.
  for (const auto& [letter, drive] : settings.Drives) {
    if (drive.Directory.empty()) {
      if (first_problem.empty()) {
        first_problem = std::string(kPewsIni) + ": drive " + letter + " has no directory";
      }
    }
  }
  if (error != nullptr) *error = first_problem;
  return settings;
}

void ResolveDriveDirectories(InstallationSettings& settings,
                             const std::filesystem::path& installation) {
  for (auto& [letter, drive] : settings.Drives) {
    // An absolute directory stays as it is. An empty one counts as relative and would become the
    // installation itself, but LoadSettings has already refused such a drive before it calls this.
    if (drive.Directory.is_relative()) drive.Directory = installation / drive.Directory;
  }
}

std::optional<InstallationSettings> LoadSettings(const std::filesystem::path& directory,
                                                 std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<InstallationSettings> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  // As every name of the installation, PEWS.INI is found without regard to case.
  std::filesystem::path path = directory / kPewsIni;
  std::error_code ec;
  // The exact name wins, and the directory is searched only when that is absent. If the search
  // finds nothing, `path` keeps the exact name and ReadSettingsFile reports it as not found.
  if (!std::filesystem::exists(path, ec)) {
    const std::string wanted = Lower(kPewsIni);
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (Lower(it->path().filename().string()) == wanted) {
        path = it->path();
        break;
      }
    }
  }
  std::string text;
  if (const std::string why = ReadSettingsFile(path, &text); !why.empty()) return fail(why);
  std::string problem;
  InstallationSettings settings = ParseSettings(text, &problem);
  if (!problem.empty()) return fail(problem + " (" + path.string() + ")");
  if (!settings.InstallationSection) {
    return fail(std::string(kPewsIni) + " has no [installation] section: " + path.string());
  }
  ResolveDriveDirectories(settings, directory);
  if (error != nullptr) error->clear();
  return settings;
}

// The drive directories are written as they stand in `s`, so settings that came from LoadSettings
// give the resolved paths, not the relative ones the file may have had.
std::string FormatSettings(const InstallationSettings& s) {
  std::string out = "[installation]\n";
  out +=
      Entry("data_path", s.DataPath, "DataPath: empty = the installation itself, else e.g. data/");
  out += Entry("system_path", s.SystemPath, "SystemPath: likewise");
  out += Entry("contribution_year", s.ContribYear, "ContribYear");
  out += Entry("install_options", s.InstallOptions,
               "first character 1 = full member file; last character 1 = ledger journal");
  out += Entry("data_file_option", s.DataFileOption, "DataFileOption");
  out += Entry("data_file_override", s.DataFileOverride, "DataFileOverride");
  out += Entry("code_counts", s.CodeCounts, "CodeCounts, 22 characters");
  if (!s.AttendanceKinds.empty()) {
    std::string kinds;
    for (const std::string& kind : s.AttendanceKinds) kinds += (kinds.empty() ? "" : ", ") + kind;
    out += Entry("attendance", kinds, "AttendanceNames, separated by commas");
  }
  out += Entry("today", s.Today, "MMDDYY; empty = the computer's date");
  out += Entry("monochrome", s.Monochrome ? "yes" : "no",
               "yes = monochrome adapter (VideoSegment B000)");
  if (s.Utf8ReportFiles) {  // without the line the files keep the PC character set
    out += Entry("report_files", "utf-8", "data files of reports: utf-8, or pc (the PC set)");
  }
  out += "[printer]\n";
  out += Entry("target", s.PrinterTarget, "a file to append print jobs to, or |command");
  out += "[drives]\n";
  for (const auto& [letter, drive] : s.Drives) {
    // The letter goes back to lower case because this is the form FormatSettings uses for keys;
    // Apply raises it again on reading.
    const std::string key(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    out += Entry(key, drive.Directory.string(), nullptr);
    out += Entry(key + "_capacity", std::to_string(drive.Capacity), nullptr);
  }
  return out;
}

// Lines other than the one changed are copied with their own line ends. A key that is missing goes
// directly below the header of its section, and a missing section is added at the end.
std::string WithSetting(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  const std::string wanted_section = Lower(section);
  const std::string wanted_key = Lower(key);
  std::string out;
  std::string current;
  bool in_section = false;
  bool done = false;
  size_t section_end = std::string::npos;  // where a key missing from the section goes
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, next - at);
    at = next;
    std::string_view body = line;
    std::string ending;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
      // Characters come off the back one by one, so each is put in front of the last to keep CR LF
      // in order.
      ending.insert(ending.begin(), body.back());
      body.remove_suffix(1);
    }
    const std::string_view trimmed = Trim(body);
    if (trimmed.starts_with('[') && trimmed.find(']') != std::string_view::npos) {
      in_section = Lower(Trim(trimmed.substr(1, trimmed.find(']') - 1))) == wanted_section;
      out += line;
      if (in_section && section_end == std::string::npos) section_end = out.size();
      continue;
    }
    // A setting that is commented out is not taken for the key: in "; today = 010124" the text
    // before the equals sign is "; today", which does not match.
    const size_t equals = body.find('=');
    if (!done && in_section && equals != std::string_view::npos &&
        Lower(Trim(body.substr(0, equals))) == wanted_key) {
      // The comment: ";" or "#" at the value's start or after a blank.
      std::string_view rest = body.substr(equals + 1);
      std::string_view comment;
      for (size_t i = 0; i < rest.size(); ++i) {
        // At i = 0 the text before is empty and the Trim test already holds, so rest[i - 1] is
        // never read before the start.
        if ((rest[i] == ';' || rest[i] == '#') &&
            (Trim(rest.substr(0, i)).empty() || rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
          comment = rest.substr(i);
          break;
        }
      }
      // The key keeps its own spelling and indent. With today=010124 and an empty new value, this
      // gives "today=", then "today =", and any comment is set back to column 30 as in Entry.
      std::string rebuilt = std::string(body.substr(0, equals)) + "=";
      if (rebuilt.size() > 1 && rebuilt[rebuilt.size() - 2] != ' ')
        rebuilt.insert(rebuilt.size() - 1, " ");
      if (!value.empty()) rebuilt += " " + Quoted(std::string(value));
      if (!comment.empty()) {
        rebuilt.resize(std::max<size_t>(rebuilt.size() + 1, 29), ' ');
        rebuilt += comment;
      }
      out += rebuilt + ending;
      done = true;
      continue;
    }
    out += line;
  }
  if (done) return out;
  const std::string added = Entry(std::string(key), std::string(value), nullptr);
  if (section_end != std::string::npos) return out.insert(section_end, added);
  // Without this, a last line that has no line end would run into the new section header.
  if (!out.empty() && out.back() != '\n') out += "\n";
  return out + "[" + std::string(section) + "]\n" + added;
}

// The year is not checked here, and LoadSettings refuses a file whose year is neither empty nor
// four digits, so callers must pass one of these.
void PutContributionYear(FileSystem& files, std::string_view year, Here at) {
  if (!files.Exists(kPewsIni)) return;
  const std::string text =
      WithSetting(files.ReadAll(kPewsIni, at), "installation", "contribution_year", year);
  // The record length is the size of the whole new text, so record 1 covers all of it and one Put
  // writes it. WithSetting never returns an empty text, so the length is at least 1. Truncate
  // comes after the Put because a shorter text would otherwise leave the end of the old one
  // behind.
  auto ini = files.OpenRandom(kPewsIni, static_cast<int>(text.size()), at);
  ini->Put(1, text, at);
  ini->Truncate(1, at);
}

}  // namespace pews
