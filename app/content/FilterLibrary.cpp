/*
 * Loads libavfilter at run time and resolves its functions by name into one table, which Filters()
 * builds once and shares; a missing library or symbol throws Failure, so callers never get a
 * partly filled table.
 */
#include "app/content/FilterLibrary.h"

#include "app/content/LibAv.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace App::Content::LibAv {
namespace {

template <typename Function>
void Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) throw Failure(fmt::format("the filter library has no {}", name));
}

FilterFunctions Load() {
    // The major is part of the file name (10 gives "libavfilter.so.10"), since the pointer types
    // come from that major's headers.
    const std::string name = fmt::format("libavfilter.so.{}", LIBAVFILTER_VERSION_MAJOR);
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept until the process ends
    if (!library) throw Failure(fmt::format("cannot load {}: {}", name, dlerror()));
    FilterFunctions f{};
// One token gives both the symbol's name and the field, so they cannot differ; a field without a
// line here stays null.
#define VL_FIND(function) Find(library, #function, f.function)
    VL_FIND(avfilter_get_by_name);
    VL_FIND(avfilter_graph_alloc);
    VL_FIND(avfilter_graph_free);
    VL_FIND(avfilter_graph_alloc_filter);
    VL_FIND(avfilter_graph_create_filter);
    VL_FIND(avfilter_graph_parse_ptr);
    VL_FIND(avfilter_graph_config);
    VL_FIND(avfilter_init_str);
    VL_FIND(avfilter_inout_alloc);
    VL_FIND(avfilter_inout_free);
    VL_FIND(av_buffersrc_add_frame);
    VL_FIND(av_buffersink_get_frame);
    VL_FIND(av_buffersink_get_time_base);
    VL_FIND(av_buffersink_set_frame_size);
#undef VL_FIND
    return f;
}

}  // namespace

const FilterFunctions& Filters() {
    // Threads arriving during the first load wait for it to finish.
    static const FilterFunctions functions = Load();  // a failed load is tried again next call
    return functions;
}

}  // namespace App::Content::LibAv
