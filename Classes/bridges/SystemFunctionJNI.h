#pragma once
// Bridge to the host's device services, com.common.android.system.
// SystemFunction. A call that cannot reach the host logs why and answers its
// default: "" for the path, false for the network, true for the tablet
// question, 0 for the density and the asset count.

#include <string>

#include "bridges/JniBridge.h"

class SystemFunctionJNI : public JniBridge {
 public:
  static SystemFunctionJNI* getInstance();

  void popAlertDialog(const std::string& text);
  void makeToast(const std::string& text);
  // Asks the host to scan a saved file into the gallery.
  void refreshDCIM(const std::string& path);
  int listAssetFiles(const std::string& folder);
  // The external storage folder, without a trailing "/".
  std::string getSdCardPath();
  bool checkNetworkAvailable();
  bool isTabletAvailable();
  // Pixels per density-independent pixel.
  float densityScale();
  void rateUs();
  void sendEmail(const std::string& subject, const std::string& text);
  void sendEmailAndFilePic(const std::string& subject, const std::string& text, const std::string& path);
  void endSession();
  bool hasRated();

 private:
  SystemFunctionJNI();
  enum {
    kGetSdCardPath,
    kRefreshDCIM,
    kRateUs,
    kIsTablet,
    kDensityScale,
    kCheckNetworkAvailable,
    kSendEmailAndFilePic,
    kPopAlertDialog,
    kMakeToast,
    kListAssetFiles,
    kSendMailByIntent,
    kEndSession,
    kIsRate
  };
  bool callBool(size_t method, bool& result);
};
