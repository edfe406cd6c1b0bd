// The registry script of the DLL run by the interpreter against an in-memory registry.
#include "server/registry_script.h"

#include "tests/server/memory_registry.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace kalvor {
namespace {

using testing::MemoryRegistry;

constexpr std::u16string_view PlainModule = u"C:\\Program Files\\Mirabo\\kalvor60.dll";

// The configured REGISTRY 101 text, read as the DLL carries it (ASCII bytes).
const std::u16string& InstalledScript() {
    // Read once, on first use, and shared by the tests.
    static const std::u16string script = [] {
        // Binary mode keeps the CR LF pairs, which the format test checks.
        std::ifstream file(KALVOR_REGISTRY_SCRIPT_FILE, std::ios::binary);
        // A file that cannot be opened gives an empty string here; the format test fails on that.
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // Each byte becomes one UTF-16 unit. That is exact for ASCII, and any other byte ends up
        // at 0x80 or above, where the format test rejects it.
        return std::u16string(bytes.begin(), bytes.end());
    }();
    return script;
}

// The class key as Dump lists it, and as a path for MemoryRegistry.
const std::string ClsidDump = "HKCR\\CLSID\\{" KALVOR_CLSID "}";
// Same key as ClsidDump, in UTF-16 for AddKey and AddValue.
const std::u16string ClsidPath = u"HKCR\\CLSID\\{" KALVOR_CLSID u"}";

// What the script leaves in an empty registry, as MemoryRegistry::Dump lists it.
std::string RegisteredEntries(const std::string& module, const std::string& extraClsidKeys = "") {
    // The order is that of the dump: a key, its default value as @, its named values in brackets,
    // then its subkeys. extraClsidKeys goes right before the class key, so it suits only keys that
    // are listed ahead of it.
    return "HKCR\n"
           "HKCR\\CLSID\n" +
           extraClsidKeys + ClsidDump + "\n" + ClsidDump + " @ = Mirabo Kalvor Object 6.0\n" + ClsidDump +
           "\\InprocServer32\n" + ClsidDump + "\\InprocServer32 @ = " + module + "\n" + ClsidDump +
           "\\InprocServer32 [ThreadingModel] = Apartment\n" + ClsidDump + "\\ProgID\n" + ClsidDump +
           "\\ProgID @ = Mirabo.Kalvor6.6\n" + ClsidDump + "\\Programmable\n" + ClsidDump +
           "\\VersionIndependentProgID\n" + ClsidDump +
           "\\VersionIndependentProgID @ = Mirabo.Kalvor6\n"
           "HKCR\\Mirabo.Kalvor6\n"
           "HKCR\\Mirabo.Kalvor6 @ = Mirabo Kalvor Object 6.0\n"
           "HKCR\\Mirabo.Kalvor6\\CLSID\n"
           "HKCR\\Mirabo.Kalvor6\\CLSID @ = {" KALVOR_CLSID
           "}\n"
           "HKCR\\Mirabo.Kalvor6\\CurVer\n"
           "HKCR\\Mirabo.Kalvor6\\CurVer @ = Mirabo.Kalvor6.6\n"
           "HKCR\\Mirabo.Kalvor6.6\n"
           "HKCR\\Mirabo.Kalvor6.6 @ = Mirabo Kalvor Object 6.0\n"
           "HKCR\\Mirabo.Kalvor6.6\\CLSID\n"
           "HKCR\\Mirabo.Kalvor6.6\\CLSID @ = {" KALVOR_CLSID
           "}\n"
           "HKCU\n";
}

// Runs scripts against one registry per test, which starts with nothing but the two empty roots
// HKCR and HKCU.
class RegistryScriptTest : public ::testing::Test {
protected:
    ScriptResult Run(std::u16string_view script, bool doRegister, std::u16string_view module = PlainModule) {
        // The name is given as "Module" while the script writes %MODULE%, so each run also relies
        // on names matching in any case.
        const ScriptReplacement replacements[] = {{u"Module", module}};
        const ScriptResult result = RunRegistryScript(script, replacements, doRegister, registry);
        // Checked here so that every run through this helper, failed ones included, has to close
        // its keys.
        EXPECT_EQ(registry.OpenHandleCount(), 0u) << "a key handle was left open";
        return result;
    }
    ScriptResult Register() { return Run(InstalledScript(), true); }
    ScriptResult Unregister() { return Run(InstalledScript(), false); }

    MemoryRegistry registry;
};

TEST_F(RegistryScriptTest, ScriptResourceIsAnsiWithCrLfAndTabs) {
    const std::u16string& script = InstalledScript();
    ASSERT_FALSE(script.empty());
    for (size_t i = 0; i < script.size(); ++i) {
        // The script is widened byte by byte, so only ASCII keeps its meaning.
        ASSERT_LT(script[i], 0x80) << "at " << i;
        ASSERT_NE(script[i], u'\0') << "at " << i;
        // The two checks together allow CR and LF only as a pair in that order.
        if (script[i] == u'\n') {
            ASSERT_TRUE(i > 0 && script[i - 1] == u'\r') << "bare LF at " << i;
        }
        if (script[i] == u'\r') {
            ASSERT_TRUE(i + 1 < script.size() && script[i + 1] == u'\n') << "bare CR at " << i;
        }
        // Looks at the first character of each line after the first.
        if (i > 0 && script[i - 1] == u'\n') {
            ASSERT_NE(script[i], u' ') << "space indentation at " << i;
        }
    }
    // The placeholder has to stand inside apostrophes, where a path with spaces remains one value.
    EXPECT_NE(script.find(u"'%MODULE%'"), std::u16string::npos);
}

TEST_F(RegistryScriptTest, RegistersIntoEmptyRegistry) {
    EXPECT_EQ(Register(), ScriptOk);
    EXPECT_EQ(registry.Dump(), RegisteredEntries("C:\\Program Files\\Mirabo\\kalvor60.dll"));
}

TEST_F(RegistryScriptTest, RegisteringTwiceLeavesOneSetOfEntries) {
    ASSERT_EQ(Register(), ScriptOk);
    const std::string once = registry.Dump();
    EXPECT_EQ(Register(), ScriptOk);
    EXPECT_EQ(registry.Dump(), once);
}

TEST_F(RegistryScriptTest, RegisteringReplacesStaleEntriesAndKeepsOthers) {
    registry.AddValue(u"HKCR\\Mirabo.Kalvor6.6\\Stale", u"Old", u"1");
    registry.AddValue(u"HKCR\\Mirabo.Kalvor6.6", u"Leftover", u"x");
    // Written in lower case on purpose: it must be found as the same key and its value replaced,
    // not doubled.
    registry.AddValue(u"HKCR\\mirabo.kalvor6\\CurVer", u"", u"Mirabo.Kalvor6.5");
    registry.AddKey(u"HKCR\\Mirabo.Kalvor6\\Stale\\Deeper");
    registry.AddValue(ClsidPath + u"\\TypeLib", u"", u"{stale}");
    registry.AddKey(ClsidPath + u"\\Programmable\\Stale");
    registry.AddValue(ClsidPath + u"\\InprocServer32", u"Other", u"old");
    // Lies under the shared CLSID key, so it shows that replacing our class leaves its neighbours
    // alone.
    registry.AddValue(u"HKCR\\CLSID\\{00000000-0000-0000-0000-000000000001}", u"", u"Another class");
    ASSERT_EQ(Register(), ScriptOk);
    // The full dump is compared, so a stale key or value that survived anywhere would show up.
    EXPECT_EQ(registry.Dump(), RegisteredEntries("C:\\Program Files\\Mirabo\\kalvor60.dll",
                                                 "HKCR\\CLSID\\{00000000-0000-0000-0000-000000000001}\n"
                                                 "HKCR\\CLSID\\{00000000-0000-0000-0000-000000000001} @ = "
                                                 "Another class\n"));
}

TEST_F(RegistryScriptTest, SharedKeysAreNeverForceRemoved) {
    registry.AddKey(u"HKCR\\CLSID\\{kept}");
    registry.AddKey(u"HKCR\\TypeLib\\{kept}");
    registry.AddKey(u"HKCR\\Other\\Stale");
    // The script asks for ForceRemove on all three keys. CLSID and TypeLib keep their {kept}
    // subkeys although their names are written in another case, while Other is not protected and
    // loses Stale.
    EXPECT_EQ(
        Run(u"HKCR { ForceRemove clsid { A = s 'a' } ForceRemove TYPELIB ForceRemove Other { B = s 'b' } }", true),
        ScriptOk);
    EXPECT_EQ(registry.Dump(),
              "HKCR\n"
              "HKCR\\CLSID\n"
              "HKCR\\CLSID\\A\n"
              "HKCR\\CLSID\\A @ = a\n"
              "HKCR\\CLSID\\{kept}\n"
              "HKCR\\Other\n"
              "HKCR\\Other\\B\n"
              "HKCR\\Other\\B @ = b\n"
              "HKCR\\TypeLib\n"
              "HKCR\\TypeLib\\{kept}\n"
              "HKCU\n");
}

TEST_F(RegistryScriptTest, UnregisteringRemovesEntriesAndKeepsClsidKey) {
    registry.AddKey(u"HKCR\\CLSID\\{other}");
    // Taken with CLSID already present, so the registry after unregistering can be compared with
    // it exactly.
    const std::string before = registry.Dump();
    ASSERT_EQ(Register(), ScriptOk);
    EXPECT_EQ(Unregister(), ScriptOk);
    EXPECT_EQ(registry.Dump(), before);
    // The second run finds none of the keys and must neither fail nor touch {other}.
    EXPECT_EQ(Unregister(), ScriptOk);
    EXPECT_EQ(registry.Dump(), before);
}

TEST_F(RegistryScriptTest, UnregisteringWhatWasNeverRegisteredChangesNothing) {
    const std::string before = registry.Dump();
    // The dump stays at the two roots: even CLSID, which the script names, is not created by
    // unregistering.
    EXPECT_EQ(Unregister(), ScriptOk);
    EXPECT_EQ(registry.Dump(), before);
}

TEST_F(RegistryScriptTest, SubkeyTheScriptDoesNotNameKeepsItsKey) {
    ASSERT_EQ(Register(), ScriptOk);
    // Two foreign subkeys at different depths: one beneath a ProgID, one beneath a key inside the
    // class key.
    registry.AddValue(u"HKCR\\Mirabo.Kalvor6\\Extra\\Deep", u"", u"someone else's");
    registry.AddKey(ClsidPath + u"\\InprocServer32\\Foreign");
    EXPECT_EQ(Unregister(), ScriptOk);
    // A key with a foreign subkey stays, together with its default value and the keys above it.
    // What the script names is still removed around it: CLSID and CurVer under the ProgID, and the
    // ThreadingModel value of InprocServer32.
    EXPECT_EQ(registry.Dump(),
              "HKCR\n"
              "HKCR\\CLSID\n" +
                  ClsidDump + "\n" + ClsidDump + " @ = Mirabo Kalvor Object 6.0\n" + ClsidDump + "\\InprocServer32\n" +
                  ClsidDump + "\\InprocServer32 @ = C:\\Program Files\\Mirabo\\kalvor60.dll\n" + ClsidDump +
                  "\\InprocServer32\\Foreign\n"
                  "HKCR\\Mirabo.Kalvor6\n"
                  "HKCR\\Mirabo.Kalvor6 @ = Mirabo Kalvor Object 6.0\n"
                  "HKCR\\Mirabo.Kalvor6\\Extra\n"
                  "HKCR\\Mirabo.Kalvor6\\Extra\\Deep\n"
                  "HKCR\\Mirabo.Kalvor6\\Extra\\Deep @ = someone else's\n"
                  "HKCU\n");
}

TEST_F(RegistryScriptTest, FailedKeyCreationRollsBackEveryStep) {
    // Fail each key creation of a registration in turn; the block is unregistered again each time.
    registry.AddKey(u"HKCR\\CLSID\\{other}");
    const std::string pristine = registry.Dump();
    int failures = 0;
    // Round n makes the nth key creation fail. There is no upper limit here because the loop finds
    // the end itself.
    for (int n = 1;; ++n) {
        MemoryRegistry failing;
        failing.AddKey(u"HKCR\\CLSID\\{other}");
        failing.failingCreate = n;
        const ScriptReplacement replacements[] = {{u"Module", PlainModule}};
        const ScriptResult result = RunRegistryScript(InstalledScript(), replacements, true, failing);
        EXPECT_EQ(failing.OpenHandleCount(), 0u);
        // Fewer than n creations means that the failure was never reached: the registration ran to
        // its end, and every creation has been tried. With 10 creations this happens at n = 11.
        if (failing.createCalls < n) {
            EXPECT_EQ(result, ScriptOk);
            break;
        }
        ++failures;
        EXPECT_EQ(result, ScriptException) << "creation " << n;
        // Nothing may remain of the keys made before the failure, and {other} must still be there.
        EXPECT_EQ(failing.Dump(), pristine) << "creation " << n;
    }
    // Five keys for the two ProgIDs (2 for Mirabo.Kalvor6.6, 3 for Mirabo.Kalvor6) and five for
    // the class key with its four subkeys.
    EXPECT_EQ(failures, 10);  // every key of the script except the existing CLSID key
}

TEST_F(RegistryScriptTest, RollbackAfterFailureInEmptyRegistryKeepsOnlyClsidKey) {
    // In an empty registry CLSID has to be created too, which makes 11 creations instead of 10.
    registry.failingCreate = 11;  // InprocServer32, the last key
    EXPECT_EQ(Register(), ScriptException);
    // CLSID stays although this run created it, as it does after a normal unregistration.
    EXPECT_EQ(registry.Dump(), "HKCR\nHKCR\\CLSID\nHKCU\n");
}

TEST_F(RegistryScriptTest, FailedValueWriteReturnsItsErrorAndRollsBack) {
    registry.failValueWrites = true;
    // The caller gets the error of the write itself, not the general ScriptException.
    EXPECT_EQ(Register(), static_cast<ScriptResult>(0x80070005u));  // E_ACCESSDENIED
    // The first value belongs to the first ProgID, so the run ends before CLSID is created and
    // only the roots are left.
    EXPECT_EQ(registry.Dump(), "HKCR\nHKCU\n");
}

TEST_F(RegistryScriptTest, RunningOutOfMemoryIsAResultAndRollsBack) {
    // With CLSID in place the sixth creation is the class key; in an empty registry it would be
    // CLSID itself.
    registry.AddKey(u"HKCR\\CLSID\\{other}");
    const std::string pristine = registry.Dump();
    registry.throwingCreate = 6;                                    // the class key, after both ProgIDs were written
    EXPECT_EQ(Register(), static_cast<ScriptResult>(0x8007000Eu));  // E_OUTOFMEMORY
    EXPECT_EQ(registry.Dump(), pristine);
}

TEST_F(RegistryScriptTest, KeyThatCanBeOpenedOnlyForReading) {
    // CLSID opens for reading, so the class key cannot be created beneath it.
    registry.MakeReadOnly(u"HKCR\\CLSID");
    EXPECT_EQ(Register(), ScriptException);
    // The ProgIDs written before the failure are rolled back, and the read-only CLSID key remains.
    EXPECT_EQ(registry.Dump(), "HKCR\nHKCR\\CLSID\nHKCU\n");
}

TEST_F(RegistryScriptTest, SyntaxForms) {
    // Quoted and unquoted names, doubled apostrophes, %% and replacement names in any case,
    // brace names, lower-case keywords, values before and after subkeys, nested blocks, two roots.
    static const char16_t script[] =
        u"HKCR\r\n{\r\n"
        u"\t'Key With Spaces' = s 'It''s 100%% %module%'\r\n"
        u"\t{\r\n"
        u"\t\tval First = s ''\r\n"
        u"\t\t{B} { Inner { Deepest = s '{not a block}' } }\r\n"
        u"\t\tVAL 'Second Value' = S 'two'\r\n"
        u"\t}\r\n"
        u"\tforceremove Plain noremove Kept\r\n"
        u"}\r\n"
        u"HKEY_CURRENT_USER { Software { val Name = s '%MODULE%' } }";
    // With m as the module, 'It''s 100%% %module%' becomes "It's 100% m": the doubled apostrophe
    // and the doubled percent sign each shrink to one. Braces inside quotes are text, while the
    // unquoted {B} is a key name.
    EXPECT_EQ(Run(script, true, u"m"), ScriptOk);
    EXPECT_EQ(registry.Dump(),
              "HKCR\n"
              "HKCR\\Kept\n"
              "HKCR\\Key With Spaces\n"
              "HKCR\\Key With Spaces @ = It's 100% m\n"
              "HKCR\\Key With Spaces [First] = \n"
              "HKCR\\Key With Spaces [Second Value] = two\n"
              "HKCR\\Key With Spaces\\{B}\n"
              "HKCR\\Key With Spaces\\{B}\\Inner\n"
              "HKCR\\Key With Spaces\\{B}\\Inner\\Deepest\n"
              "HKCR\\Key With Spaces\\{B}\\Inner\\Deepest @ = {not a block}\n"
              "HKCR\\Plain\n"
              "HKCU\n"
              "HKCU\\Software\n"
              "HKCU\\Software [Name] = m\n");
    // Only Kept survives, because of its noremove. Software goes as well: without that word a key
    // that is left empty is removed, even one directly under HKCU.
    EXPECT_EQ(Run(script, false, u"m"), ScriptOk);
    EXPECT_EQ(registry.Dump(), "HKCR\nHKCR\\Kept\nHKCU\n");
}

TEST_F(RegistryScriptTest, ScriptsThatDoNotParseChangeNothing) {
    // Each script breaks one rule, such as a missing brace, a value directly under a root, a type
    // other than s, or a percent sign that starts no known name. Some are sound almost to the end:
    // "HKCR { A } }" fails only at its last brace, and still A must not remain.
    static const char16_t* const scripts[] = {
        u"HKCR { A = s 'unterminated }",
        u"HKCR { A",
        u"HKCR { A { B }",
        u"HKCR { A } }",
        u"HKCR A { }",
        u"{ A }",
        u"HKCR { val A = s 'v' }",
        u"HKCR { A { val B } }",
        u"HKCR { A { val B = 'v' } }",
        u"HKCR { A { val = s 'v' } }",
        u"HKCR { A = s }",
        u"HKCR { A = s unquoted }",
        u"HKCR { A = d '1' }",
        u"HKCR { A = }",
        u"HKCR { = s 'v' }",
        u"HKCR { ForceRemove }",
        u"HKCR { NoRemove { } }",
        u"HKCR { A = s '%UNKNOWN%' }",
        u"HKCR { A = s '100% sure' }",
        u"HKCR { '%MODULE' }",
        u"HKXX { A }",
    };
    for (const char16_t* script : scripts) {
        // Unregistering has to reject the same scripts, even where it would have nothing to
        // remove.
        for (bool doRegister : {true, false}) {
            MemoryRegistry fresh;
            const ScriptReplacement replacements[] = {{u"Module", PlainModule}};
            // The message copies the script unit by unit into a narrow string, which works because
            // these scripts are ASCII.
            EXPECT_EQ(RunRegistryScript(script, replacements, doRegister, fresh), ScriptException)
                << std::string(script, script + std::char_traits<char16_t>::length(script));
            EXPECT_EQ(fresh.Dump(), "HKCR\nHKCU\n");
        }
    }
}

TEST_F(RegistryScriptTest, NestingDeeperThanAnyScriptNeedsIsRejected) {
    std::u16string deep = u"HKCR";
    // A parser that went one call deeper for each of these 100000 blocks without a limit could
    // exhaust the stack. The blocks are never closed, but the test must come back with a result
    // instead of crashing.
    for (int i = 0; i < 100000; ++i)
        deep += u" { K";
    EXPECT_EQ(Run(deep, true), ScriptException);
    EXPECT_EQ(registry.Dump(), "HKCR\nHKCU\n");
}

TEST_F(RegistryScriptTest, ModulePathCharactersStayInsideTheValue) {
    // Apostrophes, braces, percent signs and script words in a path must not alter the script.
    static const char16_t* const paths[] = {
        u"C:\\Users\\O'Brien\\kalvor60.dll",
        u"C:\\odd' } NoRemove CLSID { '\\kalvor60.dll",
        u"C:\\100%\\%MODULE%\\%%\\kalvor60.dll",
        u"C:\\{B64CF4DE}\\\u00e9t\u00e9\\\u65e5\u672c\\\U0001F600\\kalvor60.dll",
        u"'",
    };
    for (const char16_t* path : paths) {
        MemoryRegistry fresh;
        const ScriptReplacement replacements[] = {{u"Module", path}};
        ASSERT_EQ(RunRegistryScript(InstalledScript(), replacements, true, fresh), ScriptOk);
        // Printable gives the path in the form in which the dump shows it, so the comparison
        // covers the whole value.
        EXPECT_EQ(fresh.Dump(), RegisteredEntries(testing::Printable(path)));
        EXPECT_EQ(RunRegistryScript(InstalledScript(), replacements, false, fresh), ScriptOk);
        // Unregistering with the same path must remove every entry again, leaving only CLSID.
        EXPECT_EQ(fresh.Dump(), "HKCR\nHKCR\\CLSID\nHKCU\n");
    }
}

}  // namespace
}  // namespace kalvor
