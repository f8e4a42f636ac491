/*
 * Offers a gtest assertion that runs a callable and succeeds only when it throws the DOM exception
 * with the exact expected code and message. Otherwise it explains the mismatch or the missing
 * throw.
 */
#pragma once
// Checks that a model operation raises EIcDOMException with an exact code and message.

#include <gtest/gtest.h>

#include <string>

#include "xml/dom/dom_exception.h"

namespace tessaro::xml::test {

template <class Operation>
::testing::AssertionResult RaisesDOM(Operation&& operation, int code, const std::string& message) {
  try {
    // Any other exception type is not caught here and escapes to the test.
    operation();
  } catch (const EIcDOMException& error) {
    if (error.Code() == code && error.Message() == message) return ::testing::AssertionSuccess();
    // The code is cast to int so it prints as a number.
    return ::testing::AssertionFailure() << "raised code " << int(error.Code()) << " \"" << error.Message()
                                         << "\", expected code " << code << " \"" << message << "\"";
  }
  return ::testing::AssertionFailure()
         << "raised nothing, expected code " << code << " \"" << message << "\"";
}

}  // namespace tessaro::xml::test
