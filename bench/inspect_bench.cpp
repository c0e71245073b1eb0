// The inspection pass of a pane against OpenCV and against the memory floor,
// on a full 1280 x 1024 frame, on a 200 x 150 frame and on a pane of ten
// 200 x 150 frames of a 1280 x 1024 picture. Contestants, each run once per
// repetition with the order turning every repetition:
//   ours                  the pane pass (gray values, automatic threshold,
//                         noise removal, objects, checks, binary pictures)
//   ours, painted         the pass, then its items painted into the
//                         displayed picture
//   OpenCV, bench chain   the same steps as close as OpenCV gets: channel
//                         mean, Otsu, our 5 x 5 neighbourhoods, objects
//   OpenCV, fast BBDT     the fastest chain an OpenCV user would write:
//   OpenCV, fast Spaghetti  cvtColor to gray, Otsu, 5 x 5 closing and
//                         opening, connectedComponentsWithStats
//   floor                 one read of the frame and one write of a byte
//                         plane, the least memory traffic of any pass
// The tick of a pane: a new 1280 x 1024 camera frame copied and mirrored
// (for a mirrored pane the camera's capture thread does this as the frame
// arrives), the picture to show made from it, the pass over ten 200 x 150
// frames and one frame repeated 3 x 2, and the verdicts, binary areas and
// outlines drawn into the shown picture; against the same work with OpenCV's
// fastest chain (flip, copy, the fast chain per frame, the binary areas put
// back as colour, rectangles and texts).
// All on one thread; every contestant starts with the caches emptied. The
// summary after the Google Benchmark table gives the median times and the
// medians of the per-repetition ratios.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_scenes.h"
#include "contest.h"
#include "core/camera/frame_transform.h"
#include "core/inspect/inspect_pane.h"
#include "core/inspect/pane_paint.h"

#ifdef ORVANTO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace orvanto::bench {
namespace {

// The measured scenes: a full camera frame of large parts, a small frame, and
// a full frame of small parts under a pane of ten frames.
Image FullScene() { return PartsScene(1280, 1024, 30, 40, 90, 400, 1); }
Image SmallScene() { return PartsScene(200, 150, 5, 10, 25, 30, 2); }
Image PaneScene() { return PartsScene(1280, 1024, 60, 10, 25, 800, 3); }

// Dark objects, noise removal on, objects of any size; the count check.
const char* kParams = "0,1,0,2000000000,1,1000,0,25/n0,0/n0,0/n0,0/n0,0";

shapes::ShapeList FrameRecords(const std::vector<Rect>& frames) {
  shapes::ShapeList records;
  for (const Rect& r : frames) {
    shapes::TShapeRecord rec;
    rec.Kind = shapes::skFrame;
    rec.Params = kParams;
    rec.Shape.Hint = "1";
    rec.Shape.Left = r.left;
    rec.Shape.Top = r.top;
    rec.Shape.Width = r.width;
    rec.Shape.Height = r.height;
    records.push_back(rec);
  }
  return records;
}

// Ten 200 x 150 frames in two rows of five.
std::vector<Rect> TenFrames() {
  std::vector<Rect> frames;
  for (int i = 0; i < 10; ++i) {
    const int left = 40 + (i % 5) * 240, top = 100 + (i / 5) * 400;
    frames.push_back({left, top, 200, 150});
  }
  return frames;
}

// One read of the frame's rectangles and one write of a byte per pixel.
size_t Floor(const ImageView& picture, const std::vector<Rect>& frames,
             std::vector<uint8_t>& plane) {
  size_t at = 0;
  uint64_t all = 0;
  for (const Rect& r : frames) {
    const size_t bytes = static_cast<size_t>(r.width) * 3;
    for (int y = r.top; y < r.bottom(); ++y) {
      const uint8_t* in = picture.Row(y) + static_cast<ptrdiff_t>(r.left) * 3;
      uint64_t a[4] = {0, 0, 0, 0};
      size_t i = 0;
      for (; i + 32 <= bytes; i += 32)
        for (int k = 0; k < 4; ++k) {
          uint64_t v;
          std::memcpy(&v, in + i + 8 * k, 8);
          a[k] ^= v;
        }
      for (; i < bytes; ++i) a[0] ^= in[i];
      const uint64_t x = a[0] ^ a[1] ^ a[2] ^ a[3];
      std::memset(plane.data() + at, static_cast<int>(x & 0x7F), static_cast<size_t>(r.width));
      at += static_cast<size_t>(r.width);
      all ^= x;
    }
  }
  return static_cast<size_t>(all);
}

#ifdef ORVANTO_BENCH_OPENCV
// The steps as close as OpenCV gets: channel sum / 3, Otsu, grow, shrink,
// shrink, grow with our 5 x 5 neighbourhoods, 8-connected objects.
struct CvBenchChain {
  cv::Mat gray, bin, a, b, labels, stats, centroids;
  cv::Mat grow = [] {
    cv::Mat k = cv::Mat::ones(5, 5, CV_8U);
    k.at<uint8_t>(2, 2) = 0;
    return k;
  }();
  cv::Mat shrink = cv::Mat::ones(5, 5, CV_8U);

  int Run(const cv::Mat& bgr) {
    cv::transform(bgr, gray, cv::Matx13f(1.f / 3, 1.f / 3, 1.f / 3));
    cv::threshold(gray, bin, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::dilate(bin, a, grow);
    cv::erode(a, b, shrink);
    cv::erode(b, a, shrink);
    cv::dilate(a, b, grow);
    return cv::connectedComponentsWithStats(b, labels, stats, centroids, 8, CV_32S);
  }
};

// The fastest chain for the same job: weighted gray, Otsu, closing and
// opening with a 5 x 5 square, 8-connected objects with the given labelling.
struct CvFastChain {
  explicit CvFastChain(int ccl) : labelling(ccl) {}
  int labelling;
  cv::Mat gray, bin, closed, opened, labels, stats, centroids;
  cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {5, 5});

  int Run(const cv::Mat& bgr) {
    cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
    cv::threshold(gray, bin, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::morphologyEx(bin, closed, cv::MORPH_CLOSE, square);
    cv::morphologyEx(closed, opened, cv::MORPH_OPEN, square);
    return cv::connectedComponentsWithStats(opened, labels, stats, centroids, 8, CV_32S, labelling);
  }
};

cv::Mat AsMat(Image& image) {
  return cv::Mat(image.height(), image.width(), CV_8UC3, image.pixels().data(),
                 static_cast<size_t>(image.stride()));
}
#endif

// The pane pass over `frames` of the picture against the others, one
// repetition per benchmark iteration.
void Compare(benchmark::State& state, const char* title, Image picture,
             const std::vector<Rect>& frames) {
  const shapes::ShapeList records = FrameRecords(frames);
  inspect::PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  inspect::WorkArea work;
  Image shown = picture;
  std::vector<uint8_t> plane(static_cast<size_t>(picture.width()) * picture.height());

  std::vector<Contestant> c = {
      {"ours", [&] { return inspect::InspectPane(in, work).items.size(); }},
      {"ours, painted",
       [&] {
         inspect::PaneResult r = inspect::InspectPane(in, work);
         inspect::PaintPaneItems(shown, r);
         return r.items.size();
       }},
      {"floor", [&] { return Floor(picture.view(), frames, plane); }},
  };
  RatioLine ours{"ours / floor", 0, {2}}, painted{"ours, painted / floor", 1, {2}};
  std::vector<RatioLine> ratios;
#ifdef ORVANTO_BENCH_OPENCV
  cv::setNumThreads(1);
  cv::Mat mat = AsMat(picture);
  CvBenchChain benchChain;
  CvFastChain bbdt{cv::CCL_BBDT}, spaghetti{cv::CCL_SPAGHETTI};
  auto chain = [&](auto& ch) {
    return [&] {
      int n = 0;
      for (const Rect& r : frames) n += ch.Run(mat(cv::Rect(r.left, r.top, r.width, r.height)));
      return static_cast<size_t>(n);
    };
  };
  c.push_back({"OpenCV, bench chain", chain(benchChain)});
  c.push_back({"OpenCV, fast BBDT", chain(bbdt)});
  c.push_back({"OpenCV, fast Spaghetti", chain(spaghetti)});
  ratios = {
      {"ours / OpenCV bench chain", 0, {3}},
      {"ours / OpenCV fast BBDT", 0, {4}},
      {"ours / OpenCV fast Spaghetti", 0, {5}},
      {"ours / fastest OpenCV chain", 0, {4, 5}},
      ours,
      {"ours, painted / fastest OpenCV chain", 1, {4, 5}},
      painted,
  };
#else
  ratios = {ours, painted};
#endif
  Contest contest(std::move(c));
  for (auto _ : state) state.SetIterationTime(contest.Repeat());
  state.counters["ours_us"] = contest.MedianSeconds(0) * 1e6;
  KeepSummary(title, contest, ratios);
}

void BM_FullFrame(benchmark::State& state) {
  Compare(state, "Full frame, 1280 x 1024", FullScene(), {{0, 0, 1280, 1024}});
}
BENCHMARK(BM_FullFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SmallFrame(benchmark::State& state) {
  Compare(state, "Small frame, 200 x 150", SmallScene(), {{0, 0, 200, 150}});
}
BENCHMARK(BM_SmallFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaneOfTenFrames(benchmark::State& state) {
  Compare(state, "Pane of ten 200 x 150 frames on 1280 x 1024", PaneScene(), TenFrames());
}
BENCHMARK(BM_PaneOfTenFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ten 200 x 150 frames and one of the same size repeated three times along
// x and twice along y below them: seventeen inspected rectangles.
shapes::ShapeList TickRecords() {
  shapes::ShapeList records = FrameRecords(TenFrames());
  shapes::ShapeList repeated = FrameRecords({{40, 680, 200, 150}});
  repeated.front().RepeatText = "3,2,240,160";
  records.push_back(repeated.front());
  return records;
}

void BM_PaneTick(benchmark::State& state) {
  Image grabbed = PaneScene();  // the capture thread's buffer
  const int w = grabbed.width(), h = grabbed.height();
  Image picture(w, h, 24), shown(w, h, 24);
  const shapes::ShapeList records = TickRecords();
  inspect::PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  inspect::WorkArea work;
  std::vector<Contestant> c = {
      {"ours",
       [&] {
         camera::CopyFrame(grabbed.pixels().data(), static_cast<int>(grabbed.stride()),
                           picture.pixels().data(), static_cast<int>(picture.stride()), w, h,
                           camera::kMirror);
         std::memcpy(shown.pixels().data(), picture.pixels().data(), picture.pixels().size());
         inspect::PaneResult r = inspect::InspectPane(in, work);
         inspect::PaintPaneItems(shown, r);
         return r.items.size();
       }},
  };
  std::vector<RatioLine> ratios;
#ifdef ORVANTO_BENCH_OPENCV
  cv::setNumThreads(1);
  cv::Mat grabbedMat = AsMat(grabbed), pictureMat = AsMat(picture), shownMat = AsMat(shown);
  std::vector<cv::Rect> rects;
  for (const Rect& r : TenFrames()) rects.emplace_back(r.left, r.top, r.width, r.height);
  for (int l = 0; l < 2; ++l)
    for (int k = 0; k < 3; ++k) rects.emplace_back(40 + 240 * k, 680 + 160 * l, 200, 150);
  rects.emplace_back(40, 680, 200, 150);
  CvFastChain fast{cv::CCL_SPAGHETTI};
  c.push_back({"OpenCV, fast chain", [&] {
                 cv::flip(grabbedMat, pictureMat, 1);
                 pictureMat.copyTo(shownMat);
                 int n = 0;
                 for (const cv::Rect& r : rects) {
                   n += fast.Run(pictureMat(r));
                   cv::Mat area = shownMat(r);
                   cv::cvtColor(fast.opened, area, cv::COLOR_GRAY2BGR);
                   cv::rectangle(shownMat, r, {0, 0, 255});
                   cv::putText(shownMat, "Count,Interval,NG", {r.x + 2, r.y + 12},
                               cv::FONT_HERSHEY_PLAIN, 1.0, {0, 255, 0});
                 }
                 return static_cast<size_t>(n);
               }});
  ratios = {{"ours / OpenCV fast chain", 0, {1}}};
#endif
  Contest contest(std::move(c));
  for (auto _ : state) state.SetIterationTime(contest.Repeat());
  state.counters["ours_us"] = contest.MedianSeconds(0) * 1e6;
  KeepSummary("Pane tick: 1280 x 1024 frame, ten 200 x 150 frames and one repeated 3 x 2", contest,
              ratios);
}
BENCHMARK(BM_PaneTick)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvanto::bench

int main(int argc, char** argv) {
  // ORVANTO_BENCH_LEVEL=0 to 3 measures our steps on a lower instruction
  // set path (plain, SSSE3, AVX2, AVX-512).
  if (const char* level = std::getenv("ORVANTO_BENCH_LEVEL"))
    orvanto::inspect::LimitSimdLevel(static_cast<orvanto::inspect::SimdLevel>(std::atoi(level)));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  orvanto::bench::PrintSummaries();
  return 0;
}
