#pragma once
// The remote-configuration controller's readiness flags, read by the analytics senders and the shop
// loaders. Plain statics of this run, false at start; the remote-configuration start-up sets them.
#include <string>

class FirebaseController {
  public:
    // The remote-configuration service has started and its defaults are set; analytics may send.
    static inline bool isFirebaseInitialized = false;
    // The remote values have been copied (or the copy has given up).
    static inline bool isRemoteConfigConfigured = false;
    // The remote "free_gift_data" text; empty when none arrived.
    static inline std::string freeGiftData;
};
