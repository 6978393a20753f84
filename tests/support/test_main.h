#pragma once
// One test executable per folder: every tst_*.cpp registers its test classes with CORVEL_TEST and
// the shared main runs them all (arguments are passed to each, so "-v2" or a function name work).

#include <QFloat16>  // QCOMPARE of two JSON values probes every qCompare overload, qfloat16's too
#include <QObject>
#include <functional>
#include <memory>

namespace corvel::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
int registerTestClass(const char* name, TestFactory factory);

}  // namespace corvel::test

#define CORVEL_TEST(Class)                          \
  static const int corvelTestRegistration_##Class = \
      ::corvel::test::registerTestClass(#Class, [] { return std::unique_ptr<QObject>(new Class); })
