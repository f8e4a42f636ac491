#include "xml/dom/node_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/character_data.h"

namespace tessaro::xml {
namespace {

// A size no node of this suite has, so other tests' nodes do not mix in.
constexpr std::size_t kOddSize = 488;

TEST(NodePoolTest, LiveMemoryNeverOverlapsWhateverTheSize) {
  std::vector<std::pair<unsigned char*, std::size_t>> live;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : {1, 7, 8, 24, 120, 168, 511, 512, 513, 4000}) {
      for (int i = 0; i < 300; ++i) {
        auto* memory = static_cast<unsigned char*>(AllocateNode(size));
        std::memset(memory, static_cast<int>(live.size() % 251), size);
        live.emplace_back(memory, size);
      }
    }
    // Release every other one, so the next round reuses slots among live ones.
    std::vector<std::pair<unsigned char*, std::size_t>> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      for (std::size_t at = 0; at < live[i].second; ++at) ASSERT_EQ(live[i].first[at], i % 251);
      if (i % 2) {
        ReleaseNode(live[i].first, live[i].second);
      } else {
        kept.push_back(live[i]);
      }
    }
    live.clear();
    for (auto [memory, size] : kept) {
      // Renumber in place so the check above still holds for the kept ones.
      std::memset(memory, static_cast<int>(live.size() % 251), size);
      live.emplace_back(memory, size);
    }
  }
  for (auto [memory, size] : live) ReleaseNode(memory, size);
  ReleaseNode(nullptr, 120);
}

TEST(NodePoolTest, MemoryReleasedByAnotherThreadIsReusedNotHoarded) {
  constexpr int kCount = 20'000;  // well past what a thread keeps for itself
  std::vector<void*> first;
  for (int i = 0; i < kCount; ++i) first.push_back(AllocateNode(kOddSize));
  std::thread([&first] {
    for (void* memory : first) ReleaseNode(memory, kOddSize);
  }).join();

  const std::set<void*> released(first.begin(), first.end());
  std::vector<void*> second;
  int reused = 0;
  for (int i = 0; i < kCount; ++i) {
    second.push_back(AllocateNode(kOddSize));
    reused += released.count(second.back()) ? 1 : 0;
  }
  // Only the uncarved rest of this thread's newest block may come first, and, where a thread's
  // end runs after its join has returned (MinGW), the last batch the releasing thread keeps
  // for itself (4,096 slots) may not have been handed over yet.
  constexpr int kKeptByAThread = 4'096;
  EXPECT_GE(reused, kCount - kKeptByAThread - 200);
  for (void* memory : second) ReleaseNode(memory, kOddSize);
}

std::unique_ptr<TIcXMLDocument> BookDocument(int books) {
  auto document = std::make_unique<TIcXMLDocument>();
  auto* root = document->setDocumentElement(std::make_unique<TIcXMLElement>("catalogue", document.get()));
  for (int i = 0; i < books; ++i) {
    auto* book = root->appendChild(std::make_unique<TIcXMLElement>("book", document.get()));
    book->setAttribute("id", "b" + std::to_string(i));
    book->appendText(std::make_unique<TIcXMLText>(
        "a title long enough for its own buffer " + std::to_string(i), document.get()));
  }
  return document;
}

TEST(NodePoolTest, DocumentsBuiltOnOneThreadAreReleasedOnOthers) {
  std::vector<std::unique_ptr<TIcXMLDocument>> documents;
  for (int i = 0; i < 4; ++i) documents.push_back(BookDocument(5'000));
  std::vector<std::thread> releasers;
  for (auto& document : documents) {
    releasers.emplace_back([owned = std::move(document)]() mutable { owned.reset(); });
  }
  // Meanwhile this thread builds and releases more of the same sizes.
  for (int i = 0; i < 4; ++i) BookDocument(5'000).reset();
  for (auto& releaser : releasers) releaser.join();

  const auto document = BookDocument(3);
  const TIcXMLElement* book = document->documentElement()->firstChildElement()->nextSiblingElement();
  EXPECT_EQ(book->getAttribute("id"), "b1");
}

TEST(NodePoolTest, DocumentsOutliveTheThreadsThatBuiltThem) {
  std::vector<std::unique_ptr<TIcXMLDocument>> documents(3);
  for (auto& document : documents) {
    std::thread([&document] { document = BookDocument(2'000); }).join();
  }
  for (auto& document : documents) {
    EXPECT_EQ(document->documentElement()->firstChildElement()->getAttribute("id"), "b0");
    // More of the same sizes now come from what the ended threads left.
    document->documentElement()->setAttribute("checked", "yes");
    document.reset();
  }
}

TEST(NodePoolTest, ASubtreeOutlivesItsDocumentAndMovesToAnother) {
  auto source = BookDocument(100);
  std::unique_ptr<TIcXMLNode> catalogue = source->childNodes().RemoveChildNode(source->documentElement());
  source.reset();
  auto* element = static_cast<TIcXMLElement*>(catalogue.get());
  EXPECT_EQ(element->firstChildElement()->getAttribute("id"), "b0");

  auto target = std::make_unique<TIcXMLDocument>();
  auto* root = target->setDocumentElement(std::make_unique<TIcXMLElement>("root", target.get()));
  root->ImportChildren(*element);           // copies
  root->appendChild(std::move(catalogue));  // the original itself
  EXPECT_EQ(root->firstChildElement()->nextSiblingElement()->getAttribute("id"), "b1");
  EXPECT_EQ(root->firstChildElement()->ownerDocument(), target.get());
  std::thread([moved = std::move(target)]() mutable { moved.reset(); }).join();
}

}  // namespace
}  // namespace tessaro::xml
