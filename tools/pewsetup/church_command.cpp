/*
 * Changes the church's name and address lines in church.dat and prints them as they then stand.
 * The command line is gathered into a ChurchChange, each given line is turned into a fixed-length
 * PC record, and only when all of them fit are the files opened and written in one unit of work.
 * Writing goes through the journaled files, and the printout is read back afterwards through the
 * installation's own.
 */
#include "pewsetup/church_command.h"

#include <ostream>

#include "common/system_files.h"
#include "pewsetup/setup_installation.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr const char* kUsage =
    "usage: pewsetup church [--name NAME] [--address LINE] [--city LINE]\n";

// The record of one line, or why it cannot be one.
std::optional<std::string> LineRecord(const char* what, const std::string& text,
                                      std::string* error) {
  // Characters are tested before the conversion, so the length below is that of text the PC set
  // can hold.
  if (const std::string outside = OutsidePcSet(text); !outside.empty()) {
    *error = std::string("the ") + what + " " + outside;
    return std::nullopt;
  }
  // The limit is measured after conversion, where a character takes one byte: "é" is two bytes in
  // UTF-8 but counts as one.
  const std::string pc = Utf8TextToCp437(text);
  if (pc.size() > static_cast<size_t>(kChurchRecordLength)) {
    *error = std::string("the ") + what + " has " + std::to_string(pc.size()) +
             " characters; at most " + std::to_string(kChurchRecordLength) + " fit";
    return std::nullopt;
  }
  return pc + std::string(kChurchRecordLength - pc.size(), ' ');
}

}  // namespace

bool ChangeChurch(FileSystem& files, const FileSet& set, const ChurchChange& change,
                  std::string* error) {
  // Every line is encoded before any file is opened, so a refusal of the last one leaves the
  // earlier ones unwritten too.
  std::vector<std::pair<int, std::string>> records;
  if (change.Name) {
    const std::optional<std::string> line = LineRecord("church name", *change.Name, error);
    if (!line) return false;
    // LineRecord serves only as the test here; the bytes of the name record come from
    // EncodeChurchName.
    records.emplace_back(1, EncodeChurchName(Utf8TextToCp437(*change.Name)));
  }
  if (change.Address) {
    const std::optional<std::string> line = LineRecord("address line", *change.Address, error);
    if (!line) return false;
    records.emplace_back(2, *line);
  }
  if (change.City) {
    const std::optional<std::string> line = LineRecord("city line", *change.City, error);
    if (!line) return false;
    records.emplace_back(3, *line);
  }
  std::vector<std::string> names{set.Data(kChurchDat)};
  // When the data path is the installation itself both names are the same, and the file is written
  // once.
  if (set.Data(kChurchDat) != kChurchDat) names.push_back(kChurchDat);
  UnitOfWork unit(files);
  for (const std::string& name : names) {
    auto file = files.OpenRandom(name, kChurchRecordLength);
    // A short file gets blank lines up to the one written, never NUL bytes.
    for (int r = file->RecordCount() + 1; r < 3; ++r) {
      // With an empty file and only a city given, records 1 and 2 are written blank before record
      // 3.
      file->Put(r, std::string(kChurchRecordLength, ' '));
    }
    for (const auto& [record, bytes] : records) file->Put(record, bytes);
  }
  unit.Commit();
  return true;
}

int RunChurchCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
  ChurchChange change;
  for (size_t i = 0; i < args.size(); ++i) {
    std::optional<std::string>* line = args[i] == "--name"      ? &change.Name
                                       : args[i] == "--address" ? &change.Address
                                       : args[i] == "--city"    ? &change.City
                                                                : nullptr;
    // Refuses an unknown option, one without a value and one given twice. The next argument is
    // taken as the value whatever it is: in "--name --city X" the name becomes "--city", and X is
    // then refused.
    if (line == nullptr || i + 1 >= args.size() || line->has_value()) {
      err << kUsage;
      return 2;
    }
    *line = args[++i];
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup church: " << error << "\n";
    return 1;
  }
  try {
    // Without options nothing is written, and the command only prints the lines.
    if (change.Name || change.Address || change.City) {
      const std::unique_ptr<FileSystem> files = JournaledFiles(*installation);
      if (!ChangeChurch(*files, installation->Set, change, &error)) {
        err << "pewsetup church: " << error << "; nothing was changed\n";
        return 1;
      }
    }
    FileSystem& files = *installation->Files;
    const std::string name = installation->Set.Data(kChurchDat);
    const std::array<std::string, 2> address = ReadChurchAddress(files, name);
    out << "name:    " << Cp437TextToUtf8(ReadChurchName(files, name)) << "\n"
        << "address: " << Cp437TextToUtf8(address[0]) << "\n"
        << "city:    " << Cp437TextToUtf8(address[1]) << "\n";
  } catch (const RunTimeError& e) {
    err << "pewsetup church: file error " << e.Number
        << (e.Subject.empty() ? "" : " on " + e.Subject) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
