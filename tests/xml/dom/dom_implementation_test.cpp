/*
 * Tests the DOM implementation object that a document exposes. hasFeature accepts "XML" and "Core"
 * in any letter case, with version "1.0" or an empty version, and refuses other features, padded
 * strings and other versions. The implementation also refers back to its document.
 */
#include "xml/dom/dom_implementation.h"

#include <gtest/gtest.h>

#include "xml/dom/document.h"

namespace tessaro::xml {
namespace {

struct FeatureRow {
  const char* label;
  const char* feature;
  const char* version;
  bool expected;
};

class HasFeatureTest : public ::testing::TestWithParam<FeatureRow> {};

TEST_P(HasFeatureTest, CoreAndXml10Only) {
  const FeatureRow& row = GetParam();
  TIcXMLDocument document;
  // The feature name is matched ignoring case, but the version must equal "1.0" or be empty
  // exactly, so "1" and " 1.0" fail.
  EXPECT_EQ(document.implementation().hasFeature(row.feature, row.version), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Features, HasFeatureTest,
                         ::testing::Values(FeatureRow{"xml_lower_no_version", "xml", "", true},
                                           FeatureRow{"XML_1_0", "XML", "1.0", true},
                                           FeatureRow{"XML_2_0", "XML", "2.0", false},
                                           FeatureRow{"core_mixed_case", "cOrE", "1.0", true},
                                           FeatureRow{"Core_no_version", "Core", "", true},
                                           FeatureRow{"version_1", "XML", "1", false},
                                           FeatureRow{"version_padded", "XML", " 1.0", false},
                                           FeatureRow{"HTML", "HTML", "1.0", false},
                                           FeatureRow{"empty_feature", "", "", false},
                                           FeatureRow{"feature_padded", "XML ", "1.0", false}),
                         [](const ::testing::TestParamInfo<FeatureRow>& info) { return info.param.label; });

TEST(DOMImplementationTest, BelongsToItsDocument) {
  TIcXMLDocument document;
  // The implementation is reached through the document and points back to that same document.
  EXPECT_EQ(document.implementation().document(), &document);
}

}  // namespace
}  // namespace tessaro::xml
