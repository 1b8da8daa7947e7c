// Where the baskets of a tree being written go: into the file, as records that no keys list
// names (their branch does), compressed under the file's setting when that pays.
#pragma once

#include "file.h"
#include "ttree_writer.h"

#include <cstdint>

namespace rootio {

/// A sink that writes each basket into f behind its header, which names the tree's directory at
/// seek_pdir. f must outlive the sink.
basket_sink basket_sink_into(file& f, std::int64_t seek_pdir);

} // namespace rootio
