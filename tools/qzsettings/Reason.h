// Why an operation of the settings manager failed, as the libraries below it recorded: the
// file-transfer library's last failure, else the connection's. The tool runs one operation
// per process, so what they hold belongs to that operation.
#pragma once

#include <string>

// The reason, or empty when neither library recorded one.
std::string FailureReason();

// `message`, followed by ": " and the reason when there is one.
std::string WithReason(const std::string& message);
