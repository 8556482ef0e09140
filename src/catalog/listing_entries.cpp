/*
 * Pairs a listing's staged file lines with the entries of its capture, then turns both into what
 * the catalogue stores. tie_entries walks the two in step and leaves either an entry index on each
 * live line or -1 on every record. lines_to_store depends on that all-or-nothing result: it tests
 * one kept line to decide whether entries are stored at all. It also moves the texts out of the
 * staged records, so whatever still needs them must run before it.
 */
#include "catalog/listing_entries.h"

#include "catalog/columns.h"
#include "core/catalog_schema.h"
#include "core/folder_lines.h"

namespace catalog {

namespace {

using platform::CapturedKind;

bool live_line(const StagedRecord& r) { return !r.deleted && r.kind == core::RecordKind::FileLine; }

// Whether the capture's entry stands for the staged line.
bool stands_for(const StagedRecord& line, const platform::CapturedEntries& entries,
                const platform::CapturedEntries::Entry& e) {
  const bool folder_line = core::is_folder_line(line.text);
  const bool heading = e.kind == CapturedKind::Folder || e.kind == CapturedKind::Unreadable;
  // Folder headings pair by kind alone, without comparing names; a heading against an ordinary
  // entry is a mismatch.
  if (folder_line || heading) return folder_line && heading;
  // A subdirectory keeps 8 columns of its name; a file all 12.
  const size_t width = line.text.size() > 8 && line.text[8] == '<' ? core::kFolderNameWidth : core::kShortNameWidth;
  return trim(columns(line.text, 1, width)) == trim(upper(columns(entries.short_name(e), 1, width)));
}

core::EntryKind stored_kind(CapturedKind kind) {
  switch (kind) {
    case CapturedKind::Folder: return core::EntryKind::FolderLine;
    case CapturedKind::Unreadable: return core::EntryKind::Unreadable;
    case CapturedKind::Directory: return core::EntryKind::Folder;
    case CapturedKind::Link: return core::EntryKind::Link;
    default: return core::EntryKind::File;
  }
}

}  // namespace

bool tie_entries(std::vector<StagedRecord>& staged, const platform::CapturedEntries& entries) {
  size_t next = 0;
  bool paired = true;
  for (StagedRecord& r : staged) {
    if (!live_line(r)) continue;
    // The end test comes first, so entries[next] is not read past the last entry.
    if (next == entries.size() || !stands_for(r, entries, entries[next])) {
      paired = false;
      break;
    }
    // Only live lines use up an entry: live, deleted, live get 0, -1, 1.
    r.entry = static_cast<int32_t>(next++);
  }
  if (paired && next == entries.size()) return true;
  // Lines tied before the mismatch are reset too, so no partial pairing survives.
  for (StagedRecord& r : staged) r.entry = -1;
  return false;
}

LinesToStore lines_to_store(std::span<StagedRecord> staged, const platform::CapturedEntries& captured, long count) {
  LinesToStore out;
  std::vector<int32_t> kept;  // the kept lines' entries
  kept.reserve(staged.size());
  out.lines.reserve(staged.size());
  bool folder_left_out = false;
  for (StagedRecord& r : staged) {
    if (!live_line(r)) continue;
    // Decided anew at each folder line: after an omitted folder, the next unmarked one lets its
    // lines through again.
    if (core::is_folder_line(r.text)) folder_left_out = r.omitted();
    if (folder_left_out || r.omitted()) continue;
    kept.push_back(r.entry);
    // The omit mark sits in the text itself, so it has to be tested before the text is resized and
    // moved away.
    r.text.resize(core::kLineWidth, ' ');
    out.lines.push_back(std::move(r.text));
    r.text.clear();
  }
  const bool with_entries = !kept.empty() && kept.front() >= 0;
  if (!with_entries) return out;
  out.entries.reserve(kept.size() + 1);
  core::EntryValues top;
  top.count = count;
  top.kind = core::EntryKind::Top;
  top.name = captured.top();
  out.entries.push_back(top);
  for (size_t i = 0; i < kept.size(); ++i) {
    const platform::CapturedEntries::Entry& e = captured[static_cast<size_t>(kept[i])];
    core::EntryValues v;
    v.count = count;
    v.kind = stored_kind(e.kind);
    // kept and out.lines run in parallel. The view is taken only now that out.lines has stopped
    // growing.
    v.line = out.lines[i];
    v.size = static_cast<int64_t>(e.size);
    v.stamp = e.stamp;
    v.name = captured.name(e);
    out.entries.push_back(v);
  }
  return out;
}

}  // namespace catalog
