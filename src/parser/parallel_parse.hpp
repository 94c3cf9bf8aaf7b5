// The parse of a large program on several threads: a skeleton parse steps over the bodies of
// functions, handlers, components and classes, and the bodies are then read on threads, each
// by a parser of its own over the same tokens, into the places the skeleton left for them.
// The tree is the one Parser::parse builds; where that parse would fail, or a body does not
// end where the skeleton stepped to, the result is null instead (nothing is printed), and the
// program is to be parsed again on one thread for the messages.
#pragma once

#include <cstddef>
#include <memory>

#include "ast/ast.hpp"
#include "lexer/parallel_jobs.hpp"
#include "lexer/token_list.hpp"
#include "parser/finished_tokens.hpp"

#ifndef KELVO_PARALLEL_PARSE_FROM
#define KELVO_PARALLEL_PARSE_FROM 200000
#endif

namespace Kelvo6 {

struct ParallelParseOptions {
    // Programs of fewer tokens are parsed on one thread only: for them the skeleton and the
    // threads cost more than they save.
    std::size_t fromTokens = KELVO_PARALLEL_PARSE_FROM;
    unsigned threads = ParallelJobs::threadCount();
    // The bodies are handed to the threads in runs of about this many tokens.
    std::size_t tokensPerJob = 64 * 1024;
};

// Parses `tokens` with the bodies on `options.threads` threads. When `finished` is given, it
// is told, from the threads, how far the tokens are done with as the bodies are read in order
// (calls never overlap), and `toldFinished` says whether it was told anything: a parse again
// then needs the tokens anew. Null when the skeleton or any body fails or ends elsewhere.
std::unique_ptr<AST> parseInParallel(const TokenList& tokens, const ParallelParseOptions& options,
                                     FinishedTokens* finished, bool& toldFinished);

} // namespace Kelvo6
