// Natives of com.kavlorsys.core.util.Utils: unit conversions, on the Java caller's thread.
#include <jni.h>

namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr double kMilesPerMetre = 6.21371e-4;

}  // namespace

extern "C" JNIEXPORT jdouble JNICALL Java_com_kavlorsys_core_util_Utils_metersToFeet0(JNIEnv*, jclass,
                                                                                     jdouble metres) {
  return metres * kFeetPerMetre;
}

extern "C" JNIEXPORT jdouble JNICALL Java_com_kavlorsys_core_util_Utils_metersToMiles0(JNIEnv*, jclass,
                                                                                      jdouble metres) {
  return metres * kMilesPerMetre;
}
