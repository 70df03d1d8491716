#ifndef JOBEDITSENDER_H
#define JOBEDITSENDER_H

#include <functional>

// Runs one job edit that goes to the service and tells whether it was taken.
// The data manager reports a refusal as the hub's MeasurementIssue while the
// edit is being sent, and the top screen (the editor itself) shows it as its
// error popup; an editor that closed now would take that popup with it.
bool sendJobEdit(const std::function<void()>& send);

#endif
