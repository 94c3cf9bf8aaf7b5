// Where the running program is, for the text of its errors: the line of the statement being
// run and one record per call in progress (the function's name and the line it was called
// from). The program's own code runs on one thread, so these are plain globals.
struct kelvo_call_frame { const char* name; int callLine; };
const int kelvo_call_limit = 100000;
inline int kelvo_line = 0;
inline int kelvo_depth = 0;
// Set while the globals' initializers run: the outermost call was made by one of them.
inline bool kelvo_initializing = false;
inline kelvo_call_frame kelvo_calls[kelvo_call_limit];
// Below this address the thread's stack is too short for one more call and the error it raises.
inline ULONG_PTR kelvo_stack_floor = 0;

// "app.kelvo:31 in describe, called from app.kelvo:44 in go.click": the innermost place at
// `line`, then each caller; a long chain shows its innermost and outermost calls.
inline std::string kelvo_where(int line) {
    std::string where = std::string(kelvo_source_file) + ":" + std::to_string(line);
    if (kelvo_depth == 0) return where;
    where += " in ";
    where += kelvo_calls[kelvo_depth - 1].name;
    const int shown = 5;
    const int callers = kelvo_depth - 1;
    for (int k = kelvo_depth - 1; k > 0; --k) {
        if (callers > 2 * shown && k == kelvo_depth - 1 - shown) {
            where += ", ... " + std::to_string(callers - 2 * shown) + " more calls ...";
            k = shown + 1;
            continue;
        }
        where += ", called from " + std::string(kelvo_source_file) + ":" + std::to_string(kelvo_calls[k].callLine) + " in " + kelvo_calls[k - 1].name;
    }
    if (kelvo_initializing) where += ", called from " + std::string(kelvo_source_file) + ":" + std::to_string(kelvo_calls[0].callLine);
    return where;
}

// The last error raised: where, with what text (as a catch sees it) and with what message (the
// same without the line a subscript adds). An error that no catch takes is reported with it.
inline std::string kelvo_raised_where;
inline std::string kelvo_raised_text;
inline std::string kelvo_raised_message;
inline void kelvo_note_raise(const std::string& text, const std::string& message, int line) {
    kelvo_raised_where = kelvo_where(line > 0 ? line : kelvo_line);
    kelvo_raised_text = text;
    kelvo_raised_message = message;
}
[[noreturn]] inline void kelvo_raise(const std::string& message) {
    kelvo_note_raise(message, message, 0);
    throw std::runtime_error(message);
}

// One call of a program function: recorded while it runs; a call deeper than the limit, or one
// that would leave too little stack, raises "stack overflow" instead of crashing. The line goes
// back to the caller's on return (the outermost call keeps it, for an error report after it).
struct kelvo_call_record {
    explicit kelvo_call_record(const char* name) {
        const ULONG_PTR here = (ULONG_PTR)__builtin_frame_address(0);
        if (kelvo_depth == 0) {
            ULONG_PTR low = 0, high = 0;
            GetCurrentThreadStackLimits(&low, &high);
            kelvo_stack_floor = low + (high - low) / 8;
        } else if (kelvo_depth >= kelvo_call_limit || here < kelvo_stack_floor) {
            kelvo_raise("stack overflow: " + std::string(name) + " called " + std::to_string(kelvo_depth) + " levels deep");
        }
        kelvo_calls[kelvo_depth++] = {name, kelvo_line};
    }
    ~kelvo_call_record() {
        if (--kelvo_depth) kelvo_line = kelvo_calls[kelvo_depth].callLine;
    }
    kelvo_call_record(const kelvo_call_record&) = delete;
    kelvo_call_record& operator=(const kelvo_call_record&) = delete;
};

