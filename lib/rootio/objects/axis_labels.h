// An axis's bin labels as a file holds them (TAxis::fLabels): written, read, and checked against
// the axis's bins.
#pragma once

#include "buffer.h"
#include "taxis.h"

#include <cstdint>
#include <vector>

namespace rootio {

/// fLabels: a null pointer for none, else a THashList (streamed as TList) of one TObjString per
/// label (byte count, class tag, version 1, TObject with the bin as fUniqueID, fString), each
/// followed by the list's empty option string.
void write_axis_labels(wbuffer& out, const std::vector<axis_label>& labels);
/// fLabels as ROOT writes it: the TObjStrings of the list, other entries skipped; the number of
/// entries (0 for a null pointer). Anything but a list is skipped by its byte count.
std::int32_t read_axis_labels(rbuffer& in, std::vector<axis_label>& labels);
/// Drops the labels that name no inner bin (1..nbins), and a bin's second label: a damaged or
/// hostile file's bin numbers then never index the cells.
void keep_inner_labels(std::vector<axis_label>& labels, std::int32_t nbins);

} // namespace rootio
