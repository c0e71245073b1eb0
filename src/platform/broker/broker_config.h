#pragma once
// Where and how the station publishes its pane verdicts. The station
// settings file fills it; publishing is off unless it says otherwise.

#include <string>

namespace orvanto::platform {

struct BrokerConfig {
  bool enabled = false;
  std::string host = "localhost";
  int port = 1883;
  std::string station;                  // one topic level: no '/', '+', '#'
  std::string topicPrefix = "orvanto";  // may hold several levels ("plant/line3")
  std::string user;                     // empty: connect without a name
  std::string password;                 // never shown, logged or put in a message
  bool tls = false;
  std::string caFile;  // the authority that signed the broker's certificate
  int keepalive = 30;  // seconds, 5..65535
};

}  // namespace orvanto::platform
