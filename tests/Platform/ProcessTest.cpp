/*
 * Checks the single-instance lock across real processes, with a forked child playing the second
 * copy of the program. Each test points XDG_RUNTIME_DIR at a directory of its own before the first
 * lock call, so locks of other tests or running programs cannot interfere.
 */
#include "Platform/Process.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace ZEL::Platform {
namespace {

// Whether another process could take the lock while this one holds it.
bool OtherProcessAcquires(const char* name) {
    // The child leaves through _exit, so it does not run the test program's exit handlers, and a
    // lock it took is free again once it is gone. A child killed by a signal counts as not having
    // acquired the lock.
    pid_t child = fork();
    if (child == 0)
        _exit(AcquireSingleInstance(name) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingleInstance, SecondProcessIsRefusedWhileTheFirstRuns) {
    TestKit::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    EXPECT_TRUE(OtherProcessAcquires("zel-lock-a")) << "a free lock must be taken";
    ASSERT_TRUE(AcquireSingleInstance("zel-lock-a"));
    EXPECT_FALSE(OtherProcessAcquires("zel-lock-a"));
    EXPECT_TRUE(OtherProcessAcquires("zel-lock-b")) << "another program's lock is independent";
}

TEST(SingleInstance, LockFileLeftByACrashedRunDoesNotBlock) {
    TestKit::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // The file carries the name the lock would use, name and user id, but no live process holds
    // it. Neither its presence nor its old content may refuse the start.
    runtime.Write("zel-stale-" + std::to_string(getuid()) + ".lock", "12345");
    EXPECT_TRUE(AcquireSingleInstance("zel-stale"));
}

TEST(SingleInstance, ALockThatCannotBeMadeLetsTheProgramRunAndSaysWhy) {
    TestKit::TempDir runtime;
    const std::string missing = (runtime.Path() / "gone").string();
    setenv("XDG_RUNTIME_DIR", missing.c_str(), 1);
    std::string problem;
    EXPECT_TRUE(AcquireSingleInstance("zel-nowhere", &problem));
    EXPECT_EQ(problem.rfind(missing + "/zel-nowhere-", 0), 0u) << problem;
    EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
    // A lock that is merely held by another copy is no problem to tell.
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // The string still holds the text of the failed call above, so the check after this also shows
    // that a successful call empties it.
    ASSERT_TRUE(AcquireSingleInstance("zel-held", &problem));
    EXPECT_EQ(problem, "");
}

} // namespace
} // namespace ZEL::Platform
