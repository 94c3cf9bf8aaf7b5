// ===== DEBUG SUPPORT =====
#define DBG_LOG(msg) std::printf("[DBG] %s: %s\n", __FILE__, Value(msg).c_str())
#define DBG_VAR(x) DBG_LOG(#x " = " + Value(x).toString())
#define DBG_BREAK() std::printf("[DBG] breakpoint at %s:%d\n", __FILE__, __LINE__) /* set breakpoint here */

