#pragma once

#include <string_view>

namespace kuravel {

// What a run needs of the program around it: the status gauge and the result
// message. The program's failures do not pass through here; they are thrown
// as FatalError and IoError (errors.h).
class RunHost {
  public:
    virtual ~RunHost() = default;

    // The gauge, a whole percentage from 0 to 100. Called only when the value
    // changes, so a host may paint at once.
    virtual void setProgress(int percent) = 0;

    // The run's result message (Shift-JIS), shown with an OK button.
    virtual void showResult(std::string_view sjisMessage) = 0;
};

// The destination list as the run reads it: rows 1 to DestCount() of the main
// window's grid, columns 0 net name, 1 forwarding data file, 2 output
// directory, 3 PAD file name, 4 PAD format name. Cells are Shift-JIS.
class DestinationSource {
  public:
    virtual ~DestinationSource() = default;
    virtual int DestCount() const = 0;
    virtual std::string_view Cell(int col, int row) const = 0;
};

}  // namespace kuravel
