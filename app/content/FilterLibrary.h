#pragma once
// libavfilter, loaded when a command first filters: it and the thirty-odd libraries it
// needs cost every start of the tool about 25 ms, and only conforming and measuring
// loudness use it. Its functions keep their own names.
#include "engine/core/FfmpegCompat.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace App::Content::LibAv {

struct FilterFunctions {
    decltype(&::avfilter_get_by_name) avfilter_get_by_name;
    decltype(&::avfilter_graph_alloc) avfilter_graph_alloc;
    decltype(&::avfilter_graph_free) avfilter_graph_free;
    decltype(&::avfilter_graph_alloc_filter) avfilter_graph_alloc_filter;
    decltype(&::avfilter_graph_create_filter) avfilter_graph_create_filter;
    decltype(&::avfilter_graph_parse_ptr) avfilter_graph_parse_ptr;
    decltype(&::avfilter_graph_config) avfilter_graph_config;
    decltype(&::avfilter_init_str) avfilter_init_str;
    decltype(&::avfilter_inout_alloc) avfilter_inout_alloc;
    decltype(&::avfilter_inout_free) avfilter_inout_free;
    decltype(&::av_buffersrc_add_frame) av_buffersrc_add_frame;
    decltype(&::av_buffersink_get_frame) av_buffersink_get_frame;
    decltype(&::av_buffersink_get_time_base) av_buffersink_get_time_base;
    decltype(&::av_buffersink_set_frame_size) av_buffersink_set_frame_size;
};

// The library of the major version this program was built against, loaded on the first
// call (from any thread). Fails with LibAv::Failure when it cannot be loaded.
const FilterFunctions& Filters();

}  // namespace App::Content::LibAv
