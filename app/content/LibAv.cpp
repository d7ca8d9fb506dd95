/*
 * Opens FFmpeg decoders and filter graphs and hands them back as owning handles, turning FFmpeg's
 * negative return codes into exceptions through Check. The chain openers share one path: NewGraph
 * makes the graph, MakeSource adds an input described by the first decoded frame, and Link joins
 * that input, the textual filters and a sink, then configures the whole. The calls of libavfilter
 * go through Filters(), while those of libavcodec and libavutil are made directly.
 */
#include "app/content/LibAv.h"

#include "app/content/FilterLibrary.h"
#include "engine/video/MediaInput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <fmt/format.h>

#include <functional>

namespace App::Content::LibAv {
namespace {

// Joins `source` (or the graph's own first filter when null) and a new sink of `sinkName`
// through `description`.
FilterChain Link(Graph graph, AVFilterContext* source, const char* sinkName, const std::string& description,
                 const std::function<void(AVFilterContext*)>& configureSink) {
    // Takes `graph` by value, so a throw anywhere below frees it together with the filters already
    // in it. The sink and source are plain pointers into the graph and stay valid only while the
    // returned chain keeps it.
    FilterChain chain;
    chain.source = source;
    // The sink is allocated but not started: its format list has to be set before it is
    // initialised, and `configureSink` does both, in that order.
    AVFilterContext* sink =
        Filters().avfilter_graph_alloc_filter(graph.get(), Filters().avfilter_get_by_name(sinkName), "out");
    if (!sink) throw Failure("cannot make the filter graph's output");
    configureSink(sink);
    // The names are seen from outside the description: `outputs` is the source's open end that
    // feeds its first filter, `inputs` the sink's end that takes its result. Without a source the
    // list stays null, so the description may leave no input open.
    AVFilterInOut* outputs = source ? Filters().avfilter_inout_alloc() : nullptr;
    AVFilterInOut* inputs = Filters().avfilter_inout_alloc();
    if (outputs) *outputs = {av_strdup("in"), source, 0, nullptr};
    *inputs = {av_strdup("out"), sink, 0, nullptr};
    // Parsing changes both pointers to whatever ends are left unjoined. They are therefore freed
    // before `rc` is checked, or a throw would leak them.
    const int rc = Filters().avfilter_graph_parse_ptr(graph.get(), description.c_str(), &inputs, &outputs, nullptr);
    Filters().avfilter_inout_free(&inputs);
    Filters().avfilter_inout_free(&outputs);
    Check(rc, fmt::format("cannot read the filters '{}'", description).c_str());
    Check(Filters().avfilter_graph_config(graph.get(), nullptr),
          fmt::format("cannot join the filters '{}'", description).c_str());
    chain.graph = std::move(graph);
    chain.sink = sink;
    return chain;
}

// The thread count is set while the graph is still empty, because filters take it up as they are
// added.
Graph NewGraph(int threads) {
    Graph graph(Filters().avfilter_graph_alloc());
    if (!graph) throw Failure("out of memory");
    graph->nb_threads = threads;
    return graph;
}

AVFilterContext* MakeSource(AVFilterGraph* graph, const char* name, const std::string& arguments) {
    AVFilterContext* source = nullptr;
    Check(Filters().avfilter_graph_create_filter(&source, Filters().avfilter_get_by_name(name), "in", arguments.c_str(),
                                                 nullptr, graph),
          "cannot make the filter graph's input");
    return source;
}

// Asks for planar float samples. The list ends with AV_SAMPLE_FMT_NONE, which is how its length is
// found, and the search flag is needed because the option belongs to the sink's private part, not
// to the filter context itself.
void SoundSink(AVFilterContext* sink) {
    static const AVSampleFormat formats[] = {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_NONE};
    Check(av_opt_set_int_list(sink, "sample_fmts", formats, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN),
          "cannot set the sound format");
    Check(Filters().avfilter_init_str(sink, nullptr), "cannot start the sound output");
}

// Only a configured graph's sink can be told its frame size.
FilterChain WithFrameSize(FilterChain chain, int frameSamples) {
    if (frameSamples > 0) Filters().av_buffersink_set_frame_size(chain.sink, static_cast<unsigned>(frameSamples));
    return chain;
}

}  // namespace

// Frees the graph's filters too, so a chain's source and sink must not be used after its graph is
// gone.
void GraphDeleter::operator()(AVFilterGraph* graph) const { Filters().avfilter_graph_free(&graph); }

// The result of av_strerror can be ignored: for a code it doesn't know it still writes a generic
// text into the buffer.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Zero and positive codes pass through, so a caller can use a returned count. On Linux, Check(-22,
// "cannot open") throws "cannot open: Invalid argument".
int Check(int code, const char* step) {
    if (code < 0) throw Failure(fmt::format("{}: {}", step, ErrorText(code)));
    return code;
}

std::unique_ptr<Engine::Media::MediaInput> OpenClip(const std::filesystem::path& file, const std::atomic<bool>* stop) {
    Engine::Media::OpenRequest request;
    std::error_code ec;
    request.address = std::filesystem::absolute(file, ec).string();
    request.isFile = true;
    request.abort = stop;
    request.withSound = true;
    std::string error;
    std::unique_ptr<Engine::Media::MediaInput> input = Engine::Media::MediaInput::Open(request, error);
    // Tested before `input`, so that an opening cut short by the flag is reported as Cancelled and
    // not as a plain Failure. An input that opened just before the flag was set is dropped as
    // well. With a null `stop` the work can't be cancelled.
    if (stop && stop->load()) throw Cancelled();
    if (!input) throw Failure(error);
    return input;
}

Codec OpenDecoder(const AVStream* stream, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) throw Failure(fmt::format("no decoder for {}", avcodec_get_name(stream->codecpar->codec_id)));
    Codec context(avcodec_alloc_context3(codec));
    if (!context) throw Failure("out of memory");
    Check(avcodec_parameters_to_context(context.get(), stream->codecpar), "cannot set up the decoder");
    // The codec parameters carry no time base, so it is copied from the stream. This and the
    // thread count have to be set before avcodec_open2.
    context->pkt_timebase = stream->time_base;
    context->thread_count = threads;
    Check(avcodec_open2(context.get(), codec, nullptr), fmt::format("cannot open the {} decoder", codec->name).c_str());
    return context;
}

// Needs a decoded frame, since the source is fixed to its size and pixel format. A 1080x1920
// yuv420p frame of unknown aspect in 1/30000 gives
// "video_size=1080x1920:pix_fmt=0:time_base=1/30000:pixel_aspect=1/1".
FilterChain OpenVideoChain(const AVFrame* first, AVRational timeBase, const std::string& description, int threads) {
    Graph graph = NewGraph(threads);
    // FFmpeg marks an unknown aspect with a zero numerator; such pixels are taken as square.
    const AVRational aspect = first->sample_aspect_ratio.num > 0 ? first->sample_aspect_ratio : AVRational{1, 1};
    AVFilterContext* source =
        MakeSource(graph.get(), "buffer",
                   fmt::format("video_size={}x{}:pix_fmt={}:time_base={}/{}:pixel_aspect={}/{}", first->width,
                               first->height, first->format, timeBase.num, timeBase.den, aspect.num, aspect.den));
    return Link(std::move(graph), source, "buffersink", description, [](AVFilterContext* sink) {
        // With a single format allowed, configuring the graph adds a conversion when the
        // description ends in another one.
        static const AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
        Check(av_opt_set_int_list(sink, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN),
              "cannot set the picture format");
        Check(Filters().avfilter_init_str(sink, nullptr), "cannot start the picture output");
    });
}

FilterChain OpenSoundChain(const AVFrame* first, AVRational timeBase, const std::string& description,
                           int frameSamples) {
    Graph graph = NewGraph(1);
    char layout[128] = {};
    // An unspecified order tells the number of channels but not their places, so the library's
    // default layout for that number stands in: 2 channels become "stereo".
    if (first->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        AVChannelLayout standard{};
        av_channel_layout_default(&standard, first->ch_layout.nb_channels);
        av_channel_layout_describe(&standard, layout, sizeof layout);
    } else {
        av_channel_layout_describe(&first->ch_layout, layout, sizeof layout);
    }
    AVFilterContext* source = MakeSource(
        graph.get(), "abuffer",
        fmt::format("time_base={}/{}:sample_rate={}:sample_fmt={}:channel_layout={}", timeBase.num, timeBase.den,
                    first->sample_rate, av_get_sample_fmt_name(static_cast<AVSampleFormat>(first->format)), layout));
    return WithFrameSize(Link(std::move(graph), source, "abuffersink", description, SoundSink), frameSamples);
}

// The null source makes Link expect a description without an open input. The chain's `source`
// stays null too, so there is nothing to feed: frames are just read from the sink.
FilterChain OpenSoundSource(const std::string& description, int frameSamples) {
    return WithFrameSize(Link(NewGraph(1), nullptr, "abuffersink", description, SoundSink), frameSamples);
}

}  // namespace App::Content::LibAv
