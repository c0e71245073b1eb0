// The image steps of one frame (gray, automatic threshold, noise removal,
// objects) on a full 1280 x 1024 picture, on a 200 x 150 frame, and a pane
// pass over ten 200 x 150 frames. With OpenCV installed, each iteration
// also runs OpenCV's nearest chain on one thread right after ours (A, B, A,
// B, ...) and the median of the per-iteration time ratios is reported as
// "ratio" (ours / OpenCV).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

#include "bench_scenes.h"
#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_pane.h"

#ifdef ORVANTO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace orvanto::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The measured scenes: a full camera frame of large parts, a small frame, and
// a full frame of small parts under a pane of ten frames.
Image FullScene() { return PartsScene(1280, 1024, 30, 40, 90, 400, 1); }
Image SmallScene() { return PartsScene(200, 150, 5, 10, 25, 30, 2); }
Image PaneScene() { return PartsScene(1280, 1024, 60, 10, 25, 800, 3); }

// Dark objects, noise removal on, objects of any size.
const char* kParams = "0,1,0,2000000000,1,1000,0,25/n0,0/n0,0/n0,0/n0,0";

size_t OursChain(const ImageView& picture, const Rect& rect, inspect::WorkArea& work) {
  inspect::GrabGray(picture, rect, work);
  inspect::Binarize(false, work);
  inspect::RemoveNoise(work);
  return inspect::LabelObjects(work, 1, INT_MAX).objects.size();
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

#ifdef ORVANTO_BENCH_OPENCV
struct CvChain {
  cv::Mat gray, bin, a, b, labels, stats, centroids;
  cv::Mat grow = [] {
    cv::Mat k = cv::Mat::ones(5, 5, CV_8U);
    k.at<uint8_t>(2, 2) = 0;
    return k;
  }();
  cv::Mat shrink = cv::Mat::ones(5, 5, CV_8U);

  // Sum of channels / 3, Otsu, grow, shrink, shrink, grow, 8-connected objects.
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

cv::Mat AsMat(Image& image) {
  return cv::Mat(image.height(), image.width(), CV_8UC3, image.pixels().data(),
                 static_cast<size_t>(image.stride()));
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs ours then OpenCV in every iteration; ours is the reported time.
template <typename Ours, typename Theirs>
void Compare(benchmark::State& state, Ours ours, Theirs theirs) {
  std::vector<double> ratios, oursUs, cvUs;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ours());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(theirs());
    const auto t2 = Clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count();
    const double b = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(a);
    ratios.push_back(a / b);
    oursUs.push_back(a * 1e6);
    cvUs.push_back(b * 1e6);
  }
  state.counters["ratio"] = Median(ratios);
  state.counters["ours_us"] = Median(oursUs);
  state.counters["opencv_us"] = Median(cvUs);
}

// Our chain and OpenCV's over a whole picture.
void CompareWholeFrame(benchmark::State& state, Image picture) {
  cv::setNumThreads(1);
  inspect::WorkArea work;
  CvChain cv;
  cv::Mat mat = AsMat(picture);
  const Rect whole{0, 0, picture.view().width, picture.view().height};
  Compare(
      state, [&] { return OursChain(picture.view(), whole, work); }, [&] { return cv.Run(mat); });
}

void BM_FullFrame_vs_OpenCV(benchmark::State& state) { CompareWholeFrame(state, FullScene()); }
BENCHMARK(BM_FullFrame_vs_OpenCV)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SmallFrame_vs_OpenCV(benchmark::State& state) { CompareWholeFrame(state, SmallScene()); }
BENCHMARK(BM_SmallFrame_vs_OpenCV)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaneOfTenFrames_vs_OpenCV(benchmark::State& state) {
  cv::setNumThreads(1);
  Image picture = PaneScene();
  const std::vector<Rect> frames = TenFrames();
  const shapes::ShapeList records = FrameRecords(frames);
  inspect::PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  inspect::WorkArea work;
  CvChain cv;
  cv::Mat mat = AsMat(picture);
  Compare(
      state, [&] { return inspect::InspectPane(in, work).items.size(); },
      [&] {
        int n = 0;
        for (const Rect& r : frames) n += cv.Run(mat(cv::Rect(r.left, r.top, r.width, r.height)));
        return n;
      });
}
BENCHMARK(BM_PaneOfTenFrames_vs_OpenCV)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

// Our steps alone (also where OpenCV is missing).
void OursWholeFrame(benchmark::State& state, Image picture) {
  inspect::WorkArea work;
  const Rect whole{0, 0, picture.view().width, picture.view().height};
  for (auto _ : state) benchmark::DoNotOptimize(OursChain(picture.view(), whole, work));
}

void BM_FullFrame(benchmark::State& state) { OursWholeFrame(state, FullScene()); }
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

void BM_SmallFrame(benchmark::State& state) { OursWholeFrame(state, SmallScene()); }
BENCHMARK(BM_SmallFrame)->Unit(benchmark::kMicrosecond);

void BM_PaneOfTenFrames(benchmark::State& state) {
  Image picture = PaneScene();
  const shapes::ShapeList records = FrameRecords(TenFrames());
  inspect::PaneInput in;
  in.frame = picture.view();
  in.records = &records;
  inspect::WorkArea work;
  for (auto _ : state) benchmark::DoNotOptimize(inspect::InspectPane(in, work).items.size());
}
BENCHMARK(BM_PaneOfTenFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvanto::bench

BENCHMARK_MAIN();
