#pragma once
// The process entry's work: the eleven windows in their order, the first-run
// chooser and the main window shown.

#include <memory>
#include <vector>

class QWidget;

namespace orvanto::ui {

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Creates the windows; false when start-up asked the program to end
  // (another instance runs, no camera, an unusable program folder).
  bool Start();

 private:
  std::vector<std::unique_ptr<QWidget>> windows_;
};

}  // namespace orvanto::ui
