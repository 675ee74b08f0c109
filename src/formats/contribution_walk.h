#pragma once
// What the contribution reports read of the shared files for one giver: the slots of an
// envelope's MEMCON.DAT chain one after the other, and the name of the contribution account of a
// two-digit code (with a placeholder for a code that the chart does not hold).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/contributions.h"
#include "platform/file_image.h"
#include "platform/files.h"

namespace pews {

// Walks the chain from `first_block` block by block, each block's bytes read once, for a pass
// that reads the slots' figures straight from the bytes (BlockFigures) instead of decoding them
// into strings. Reads only. Next throws RunTimeError 63 for a link to record 1, below 0 or wholly
// past the end of the file, and for a chain longer than the file has records (a loop).
class BlockWalk {
 public:
  // `first_block` 0: no blocks.
  BlockWalk(RandomFile& memcon, int first_block);
  // The same over MEMCON.DAT read whole: each block read where the image holds it, and the
  // next one asked of the memory while this one is looked at. `memcon` outlives the walk.
  BlockWalk(FileImage& memcon, int first_block);
  // The next block of the chain; false after the last.
  bool Next();
  // The block's 131 bytes (a short record padded with NUL), until the next Next.
  std::string_view Bytes() const { return block_; }
  int Record() const { return record_; }  // the MEMCON.DAT record of the block

 private:
  RandomFile& memcon_;
  const FileImage* image_ = nullptr;
  int next_;
  int record_ = 0;
  int blocks_ = 0;
  int most_;
  std::string bytes_;       // a block read with GetInto
  std::string_view block_;  // bytes_, or the block where the image holds it
};

// Walks the chain from `first_block` slot by slot (six per block, in order), reading one block
// at a time; the caller decides where the entries end (a slot whose transaction number is 0, a
// cancelled slot passed over). Reads only. Next throws RunTimeError 63 for a link to record 1,
// below 0 or wholly past the end of the file, and for a chain longer than the file has records
// (a loop).
class ContributionWalk {
 public:
  // `first_block` 0: no slots.
  ContributionWalk(RandomFile& memcon, int first_block);
  // The next slot of the chain; false after the last slot of the last block.
  bool Next();
  const ContributionSlot& Slot() const { return block_.Slots[static_cast<size_t>(slot_ - 1)]; }
  int Record() const { return blocks_.Record(); }  // the MEMCON.DAT record of the slot
  int SlotNumber() const { return slot_; }         // 1..6

 private:
  BlockWalk blocks_;
  int slot_ = kSlotsPerBlock;
  MemconBlock block_;
};

// The placeholder name of a code whose account is not on the chart: "(NO ACCOUNT 200.8cc)",
// 20 characters.
std::string MissingAccountName(int code);

// The AccountName (20 characters, as stored) of contribution account "2008" + code (1..99),
// walking the number chain of ACCOUNTS.DAT from record 3 (the section head 200000); the walk
// stops at the end of the chain and at the first number past the account, so a code that the
// chart does not hold (or one outside 1..99) gives MissingAccountName instead of ending the run.
// Reads only; throws RunTimeError on a file error or a chain that comes back on itself.
std::string ContributionAccountName(RandomFile& accounts, int code);

// ContributionAccountName once per code for a run that reads ACCOUNTS.DAT only.
class ContributionAccountNames {
 public:
  explicit ContributionAccountNames(RandomFile& accounts) : accounts_(accounts) {}
  // The 20-character name of `code`, looked up on its first use.
  const std::string& Name(int code);
  // Whether the chart holds the account of `code`.
  bool OnChart(int code);

 private:
  struct Known {
    std::string Name;
    bool OnChart = false;
  };
  const Known& Look(int code);
  RandomFile& accounts_;
  std::array<std::optional<Known>, 100> names_;
  Known outside_;  // a code outside 1..99, not kept
};

}  // namespace pews
