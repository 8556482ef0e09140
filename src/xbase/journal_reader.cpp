#include "xbase/journal_reader.h"

#include <algorithm>

#include "xbase/errors.h"
#include "xbase/file_io.h"
#include "xbase/le_bytes.h"

namespace xbase::journal {

namespace {

constexpr uint64_t kNone = UINT64_MAX;
// The shortest payload a table entry can have: an empty path, the three
// numbers, the date, no index.
constexpr uint64_t kShortestTable = 4 + 3 * 4 + 4 + 3 + 4;

bool known_type(char type) {
  return type == kHead || type == kTable || type == kImage || type == kReplace || type == kCommit;
}

uint32_t length_at(std::string_view file, uint64_t at) { return get32(file.data() + at + kLengthAt); }

// The size of the frame at `at` when it checks (a known type, its length
// inside the file, its CRC right); 0 otherwise.
uint64_t checked_frame(std::string_view file, uint64_t at) {
  if (file.size() - at < kFrameBytes || !known_type(file[at])) return 0;
  const uint32_t length = length_at(file, at);
  if (length > file.size() - at - kFrameBytes) return 0;
  if (get32(file.data() + at + kPayloadAt + length) != crc32(file.substr(at, kPayloadAt + length))) return 0;
  return kFrameBytes + length;
}

// Where the next frame that checks begins, from `from` on; kNone when none
// does.
uint64_t next_checked(std::string_view file, uint64_t from) {
  for (uint64_t at = from; at + kFrameBytes <= file.size(); ++at)
    if (checked_frame(file, at)) return at;
  return kNone;
}

// The bytes from `at` to the end are a frame cut short as a kill leaves it:
// the start of the head frame itself when it is the first, else a known
// type whose length runs past the end. A length that only damage explains
// (the bytes check as a frame once it is set to what is there) is not a
// cut.
bool torn(std::string_view file, uint64_t at) {
  const std::string_view rest = file.substr(at);
  if (rest.empty()) return false;
  if (at == 0) {
    const std::string head = head_frame();
    return rest.size() < head.size() && head.compare(0, rest.size(), rest) == 0;
  }
  if (!known_type(rest[0])) return false;
  if (rest.size() < kFrameBytes) return true;
  if (length_at(rest, 0) <= rest.size() - kFrameBytes) return false;
  std::string mended(rest);
  put32(mended.data() + kLengthAt, static_cast<uint32_t>(rest.size() - kFrameBytes));
  return checked_frame(mended, 0) == 0;
}

class Parse {
 public:
  explicit Parse(std::string_view file) : file_(file) {}

  Contents run() {
    uint64_t at = 0;
    // The last thing read is damage: no frame, whole or torn, follows it.
    bool damage_last = false;
    while (at < file_.size()) {
      if (const uint64_t size = checked_frame(file_, at)) {
        damage_last = !take(at, size);
        if (damage_last) add_damage(at, size, true);
        at += size;
        if (out_.ending == Ending::Committed) break;  // nothing follows a commit marker
        continue;
      }
      const uint64_t next = next_checked(file_, at + 1);
      if (next == kNone && torn(file_, at)) {
        out_.torn_tail = true;
        damage_last = false;
        break;
      }
      // Damage runs on to the next frame that checks. Whatever follows it
      // at the end is damage too, even should it look like a torn frame: a
      // length gone wrong can make anything look like one.
      const uint64_t end = next == kNone ? file_.size() : next;
      const bool one_frame =
          end - at >= kFrameBytes && at + kFrameBytes + length_at(file_, at) == end && known_type(file_[at]);
      add_damage(at, end - at, one_frame);
      damage_last = true;
      at = end;
    }
    if (sure_) out_.numbered = out_.tables.size();
    // The commit marker is the last frame ever written: damage that
    // something follows is not the marker.
    if (out_.ending != Ending::Committed && damage_last && out_.damage.back().may_be_commit)
      out_.ending = Ending::Unknown;
    return std::move(out_);
  }

 private:
  // How many tables are numbered for sure so far.
  size_t placed() const { return sure_ ? out_.tables.size() : out_.numbered; }

  // The payload of a frame past its number, which is taken: false when the
  // number is not the next one's. A number further on means frames gone
  // (the damage just before, or a gap of whole frames) and is taken after
  // noting it; an earlier one cannot be.
  bool numbered(uint64_t at, std::string_view& payload) {
    if (!numbered_) return true;
    if (payload.size() < 4) return false;
    const uint32_t number = get32(payload.data());
    payload.remove_prefix(4);
    if (number < next_number_) return false;
    Damage* before = !out_.damage.empty() && out_.damage.back().at + out_.damage.back().size == at
                         ? &out_.damage.back()
                         : nullptr;
    const uint32_t gone = number - next_number_;
    if (before && gone == 0) before->lost_nothing = true;  // bytes that were no frame of the journal
    if (before && gone > 1) {  // more than the one frame it reads as: anything may be lost in it
      const uint64_t damage_at = before->at, damage_size = before->size;
      out_.damage.pop_back();
      add_damage(damage_at, damage_size, false);
    }
    if (!before && gone > 0) add_damage(at, 0, false);  // frames gone whole
    next_number_ = number + 1;
    return true;
  }

  // A frame that checks; false when it does not add up.
  bool take(uint64_t at, uint64_t size) {
    const char type = file_[at];
    std::string_view payload = file_.substr(at + kPayloadAt, size - kFrameBytes);
    if (type == kHead) {
      if (at != 0 || (payload != kMagic && payload != kMagicUnnumbered)) return false;
      numbered_ = payload == kMagic;
      return true;
    }
    if (!numbered(at, payload)) return false;
    try {
      if (type == kTable) {
        out_.tables.push_back(decode_table(payload));
        return true;
      }
      if (type == kImage) {
        Image image = decode_image_head(payload);
        if (image.table >= placed()) return unplaced(out_.unplaced_images);
        const Table& table = out_.tables[image.table];
        if (image.first == 0 || image.count > table.records || image.first - 1 > table.records - image.count ||
            payload.size() != image_payload_length(image.count, table.record_length))
          return false;
        image.bytes = payload.substr(12);
        out_.images.push_back(image);
        return true;
      }
      if (type == kReplace) {
        Replacement replacement = decode_replacement(payload);
        if (replacement.table >= placed()) {
          if (sure_) return false;
          out_.unplaced_replacements.push_back(replacement.file);
          return true;
        }
        out_.replacements.push_back(std::move(replacement));
        return true;
      }
      std::vector<uint32_t> packs = decode_commit(payload);
      for (uint32_t id : packs) {
        if (id < placed()) out_.packs.push_back(id);
        else if (!unplaced(out_.unplaced_packs)) return false;
      }
      out_.ending = Ending::Committed;
      return true;
    } catch (const Error&) {
      return false;
    }
  }

  // What names a table past the sure numbers: counted when a table entry
  // may have been lost, else the frame does not add up.
  bool unplaced(size_t& count) {
    if (sure_) return false;
    ++count;
    return true;
  }

  void add_damage(uint64_t at, uint64_t size, bool one_frame) {
    Damage damage;
    damage.at = at;
    damage.size = size;
    damage.one_frame = one_frame;
    if (one_frame) read_as_frame(damage);
    if (damage.may_hold_table && sure_) {
      out_.numbered = out_.tables.size();
      sure_ = false;
    }
    out_.damage.push_back(damage);
  }

  // What a whole frame that does not check may have been, from its length
  // and its payload as it reads (its type byte may be the byte damaged).
  void read_as_frame(Damage& damage) const {
    std::string_view payload = file_.substr(damage.at + kPayloadAt, damage.size - kFrameBytes);
    const auto not_a_table_nor_commit = [&] {
      damage.may_hold_table = false;
      damage.may_be_commit = false;
    };
    if (damage.at == 0 && (payload.size() == kMagic.size() || payload.size() == kMagicUnnumbered.size()))
      return not_a_table_nor_commit();
    if (numbered_) {
      if (payload.size() < 4) return;
      payload.remove_prefix(4);
    }
    try {
      if (payload.size() >= 12) {
        Image image = decode_image_head(payload);
        if (image.table < placed()) {
          const Table& table = out_.tables[image.table];
          const uint32_t run = images_run(table.record_length);
          if (image.first >= 1 && image.first <= table.records && (image.first - 1) % run == 0 &&
              image.count == std::min(run, table.records - (image.first - 1)) &&
              payload.size() == image_payload_length(image.count, table.record_length)) {
            damage.image = image;
            return not_a_table_nor_commit();
          }
        }
      }
      if (decode_replacement(payload).table < placed()) {
        damage.reads_as_replacement = true;
        return not_a_table_nor_commit();
      }
    } catch (const Error&) {
      // Neither.
    }
    // Its length may be the byte damaged, and then it may have swallowed
    // the frames after it, the commit marker among them.
    damage.may_hold_table = payload.size() >= kShortestTable;
  }

  std::string_view file_;
  Contents out_;
  bool sure_ = true;      // no damage so far that may hold a table entry
  bool numbered_ = true;  // frames carry their numbers (a journal of this version, or its head lost)
  uint32_t next_number_ = 1;
};

}  // namespace

Contents read(std::string_view file) { return Parse(file).run(); }

std::string bytes_of(const std::filesystem::path& path) {
  File file = File::open(path, false);
  std::string bytes(file.size(), '\0');
  bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace xbase::journal
