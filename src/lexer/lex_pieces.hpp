// How the lexer splits a large source over threads: the text is cut at line ends into pieces,
// each scanned by a lexer of its own. The result is the one the scan on one thread gives; where
// a cut falls inside a token, a comment or a string, or a piece would print a message or raise
// an error, the source is scanned again on one thread instead.
#pragma once

#include <cstddef>

#include "lexer/parallel_jobs.hpp"

#ifndef KELVO_PARALLEL_LEX_FROM
#define KELVO_PARALLEL_LEX_FROM (4u << 20)
#endif

namespace Kelvo6 {

struct LexPieceOptions {
    // Smaller sources are scanned on one thread: for them the threads cost more than they save.
    std::size_t fromBytes = KELVO_PARALLEL_LEX_FROM;
    unsigned threads = ParallelJobs::threadCount();
    // How many pieces to cut the source into; 0 chooses from the threads and the source size.
    std::size_t pieces = 0;
};

} // namespace Kelvo6
