// Tests of the import: comma-separated records as RFC 4180 writes them, the formats of browsers,
// Bitwarden and KeePassXC and plain host lists, hosts taken from URLs, the tree an import adds,
// and the files that add nothing.
#include "model/csvreader.h"
#include "model/importedsites.h"
#include "model/importtree.h"
#include "model/stringsfile.h"
#include "testfiles.h"
#include "treetesthelpers.h"

#include <QTemporaryDir>
#include <QTest>

class TestSiteImport : public QObject
{
    Q_OBJECT

private slots:
    void csvRecords_data();
    void csvRecords();
    void csvMalformed_data();
    void csvMalformed();
    void csvSkippedFieldsAreNotCopied();

    void hostOf_data();
    void hostOf();

    void formats_data();
    void formats();
    void passwordsAreNeverRead_data();
    void passwordsAreNeverRead();
    void fileBytesAreWiped();
    void refusedFiles_data();
    void refusedFiles();
    void refusedFileTextsSayWhy();
    void unreadableAndTooLargeFiles();

    void treeOfSites_data();
    void treeOfSites();
    void renamedNamesAreListed();
};

Q_DECLARE_METATYPE(QList<QByteArray>)
Q_DECLARE_METATYPE(QList<QList<QByteArray>>)

namespace {

QList<QList<QByteArray>> records(const QByteArray &bytes, const QList<bool> &keep = {})
{
    CsvReader reader(bytes);
    QList<QList<QByteArray>> all;
    QList<QByteArray> fields;
    for (;;) {
        const CsvReader::Status status = reader.next(&fields, keep);
        if (status == CsvReader::Status::End)
            return all;
        if (status == CsvReader::Status::Malformed)
            return {{"malformed", QByteArray::number(reader.line())}};
        all.append(fields);
    }
}

// The sites as "group/group:name[login]", joined by ", ".
QString dumpSites(const QList<ImportedSites::Site> &sites)
{
    QStringList parts;
    for (const ImportedSites::Site &site : sites) {
        QString part = site.groups.join(u'/');
        if (!part.isEmpty())
            part += u':';
        part += site.name;
        if (!site.login.isEmpty())
            part += u'[' + site.login + u']';
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

ImportedSites::Reading parsed(QByteArray bytes)
{
    return ImportedSites::parse(bytes);
}

// A tree from indented lines, as the strings file holds it.
std::unique_ptr<TreeNode> treeOf(const QString &lines)
{
    return StringsFile::parse(lines);
}

// The children's values with their notes after a "#".
QString dumpWithNotes(const TreeNode *node)
{
    QStringList parts;
    for (int row = 0; row < node->countChildren(); ++row) {
        const TreeNode *child = node->childAt(row);
        QString part = child->value(0).toString();
        if (!child->note().isEmpty())
            part += u'#' + child->note();
        if (child->countChildren() > 0)
            part += u'{' + dumpWithNotes(child) + u'}';
        parts << part;
    }
    return parts.join(u',');
}

const QByteArray bitwardenHeader = "folder,favorite,type,name,notes,fields,reprompt,login_uri,"
                                   "login_username,login_password,login_totp\n";
const QByteArray keepassHeader = "\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\","
                                 "\"TOTP\",\"Icon\",\"Last Modified\",\"Created\"\n";

} // namespace

void TestSiteImport::csvRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QList<QByteArray>>>("expected");

    QTest::newRow("plain fields, LF")
        << QByteArray("a,b\nc,d\n") << QList<QList<QByteArray>> {{"a", "b"}, {"c", "d"}};
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("a,b\r\nc,d") << QList<QList<QByteArray>> {{"a", "b"}, {"c", "d"}};
    QTest::newRow("empty fields") << QByteArray(",,\n") << QList<QList<QByteArray>> {{"", "", ""}};
    QTest::newRow("quoted comma") << QByteArray("\"a,b\",c\n")
                                  << QList<QList<QByteArray>> {{"a,b", "c"}};
    QTest::newRow("doubled quotes")
        << QByteArray("\"say \"\"hi\"\"\",x\n") << QList<QList<QByteArray>> {{"say \"hi\"", "x"}};
    QTest::newRow("only a doubled quote")
        << QByteArray("\"\"\"\"\n") << QList<QList<QByteArray>> {{"\""}};
    QTest::newRow("line breaks inside quotes")
        << QByteArray("\"one\r\ntwo\nthree\",x\r\nnext\r\n")
        << QList<QList<QByteArray>> {{"one\r\ntwo\nthree", "x"}, {"next"}};
    QTest::newRow("empty quoted field at the end")
        << QByteArray("a,\"\"") << QList<QList<QByteArray>> {{"a", ""}};
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF\"url\",x\n") << QList<QList<QByteArray>> {{"url", "x"}};
    QTest::newRow("blank line is a record of one empty field")
        << QByteArray("a\n\nb\n") << QList<QList<QByteArray>> {{"a"}, {""}, {"b"}};
    QTest::newRow("lone CR stays in an unquoted field")
        << QByteArray("a\rb,c\n") << QList<QList<QByteArray>> {{"a\rb", "c"}};
    QTest::newRow("spaces are kept")
        << QByteArray(" a , b \n") << QList<QList<QByteArray>> {{" a ", " b "}};
    QTest::newRow("UTF-8 passes through") << QByteArray("b\xC3\xBC"
                                                        "cher.de\n")
                                          << QList<QList<QByteArray>> {{"b\xC3\xBC"
                                                                        "cher.de"}};
}

void TestSiteImport::csvRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QList<QByteArray>>, expected);
    QCOMPARE(records(bytes), expected);
}

void TestSiteImport::csvMalformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");

    QTest::newRow("quote never closed") << QByteArray("a\n\"b,c\nd\n") << 2;
    QTest::newRow("text after the closing quote") << QByteArray("\"a\"b,c\n") << 1;
    QTest::newRow("quote inside an unquoted field") << QByteArray("ok\nab\"c,d\n") << 2;
    QTest::newRow("after a record that spans lines") << QByteArray("\"a\nb\",c\nx,\"y\"z\n") << 3;
    QTest::newRow("a lone quote") << QByteArray("\"") << 1;
}

void TestSiteImport::csvMalformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QCOMPARE(records(bytes), (QList<QList<QByteArray>> {{"malformed", QByteArray::number(line)}}));
}

void TestSiteImport::csvSkippedFieldsAreNotCopied()
{
    const QByteArray bytes = "keep,\"se,\"\"cret\",also\nk2,s2\n";
    QCOMPARE(records(bytes, {true, false, true}),
        (QList<QList<QByteArray>> {{"keep", "", "also"}, {"k2", ""}}));
}

void TestSiteImport::hostOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");

    QTest::newRow("URL") << "https://accounts.example.com/login?x=1"
                         << "accounts.example.com";
    QTest::newRow("www. goes") << "https://www.example.com/"
                               << "example.com";
    QTest::newRow("WWW. in capitals goes") << "http://WWW.Example.COM"
                                           << "example.com";
    QTest::newRow("www. alone before a top-level name stays") << "www.com"
                                                              << "www.com";
    QTest::newRow("host name alone") << "example.org"
                                     << "example.org";
    QTest::newRow("host with a path, no scheme") << "example.org/signin"
                                                 << "example.org";
    QTest::newRow("user, password and port go") << "https://bob:hunter2@www.shop.example:8443/a"
                                                << "shop.example";
    QTest::newRow("trailing dot goes") << "https://example.net./"
                                       << "example.net";
    QTest::newRow("IDN in Latin-1 letters") << "https://www.b\u00fccher.de/"
                                            << "b\u00fccher.de";
    QTest::newRow("IDN as xn-- in Latin-1 letters") << "https://xn--bcher-kva.de"
                                                    << "b\u00fccher.de";
    QTest::newRow("IDN beyond Latin-1 keeps its xn-- form")
        << "https://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444/"
        << "xn--e1afmkfd.xn--p1ai";
    QTest::newRow("IP address") << "http://192.168.1.1:8080/admin"
                                << "192.168.1.1";
    QTest::newRow("app URI") << "androidapp://com.example.app"
                             << "com.example.app";
    QTest::newRow("surrounding spaces") << "  example.com \r"
                                        << "example.com";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("words are no host") << "gmx.net web.de posteo.de"
                                       << "";
    QTest::newRow("a title is no host") << "My Bank"
                                        << "";
    QTest::newRow("comma is no host") << "example.com,secret"
                                      << "";
}

void TestSiteImport::hostOf()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QCOMPARE(ImportedSites::hostOf(text), host);
}

void TestSiteImport::formats_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("sites");
    QTest::addColumn<int>("withoutName");
    QTest::addColumn<int>("notLogins");

    QTest::newRow("Chromium") << QByteArray("name,url,username,password,note\n"
                                            "Example,https://www.example.com/,alice,pw1,\n"
                                            "Intranet,,bob,pw2,a note\n"
                                            ",,carol,pw3,\n")
                              << int(ImportedSites::Format::Browser)
                              << "example.com[alice], Intranet[bob]" << 1 << 0;
    QTest::newRow("Firefox, quoted, no name column")
        << QByteArray("\"url\",\"username\",\"password\",\"httpRealm\",\"formActionOrigin\","
                      "\"guid\",\"timeCreated\",\"timeLastUsed\",\"timePasswordChanged\"\r\n"
                      "\"https://login.example.org\",\"dave\",\"p,w\"\"4\",,\"\",\"{1}\",\"1\","
                      "\"2\",\"3\"\r\n")
        << int(ImportedSites::Format::Browser) << "login.example.org[dave]" << 0 << 0;
    QTest::newRow("Bitwarden with nested folders and other types")
        << bitwardenHeader
            + "Mail,,login,Mailbox,,,0,https://mail.example.com,eve,pw5,otpauth://totp/x\n"
              "Work/Tools,1,login,Git,\"a\nnote\",,0,\"https://git.example.com,"
              "https://git2.example.com\",frank,pw6,\n"
              ",,note,Secret note,text,,0,,,,\n"
              ",,card,Visa,,,0,,,,\n"
              ",,login,Router,,,0,,admin,pw7,\n"
        << int(ImportedSites::Format::Bitwarden)
        << "Mail:mail.example.com[eve], Work/Tools:git.example.com[frank], Router[admin]" << 0 << 2;
    QTest::newRow("KeePassXC, root group dropped, paths nest")
        << keepassHeader
            + "\"Root\",\"Top\",\"u1\",\"pw8\",\"https://top.example\",\"\",\"\",\"0\",\"x\","
              "\"y\"\n"
              "\"Root/Banking/Cards\",\"Card\",\"u2\",\"pw9\",\"\",\"n\",\"\",\"0\",\"x\",\"y\"\n"
              "\"Root/Banking\",\"Bank\",\"u3\",\"pw10\",\"bank.example/login\",\"\",\"\",\"0\","
              "\"x\",\"y\"\n"
        << int(ImportedSites::Format::KeePassXC)
        << "top.example[u1], Banking/Cards:Card[u2], Banking:bank.example[u3]" << 0 << 0;
    QTest::newRow("host list with URLs, CR LF and blank lines")
        << QByteArray("gmx.net\r\n\r\nhttps://www.web.de/\r\nposteo.de\r\nnot a host\r\n")
        << int(ImportedSites::Format::HostList) << "gmx.net, web.de, posteo.de" << 1 << 0;
    QTest::newRow("host list of one line without a line end")
        << QByteArray("example.com") << int(ImportedSites::Format::HostList) << "example.com" << 0
        << 0;
}

void TestSiteImport::formats()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, sites);
    QFETCH(int, withoutName);
    QFETCH(int, notLogins);

    const ImportedSites::Reading reading = parsed(bytes);
    QCOMPARE(int(reading.failure), int(ImportedSites::Failure::None));
    QCOMPARE(int(reading.format), format);
    QCOMPARE(dumpSites(reading.sites), sites);
    QCOMPARE(reading.rowsWithoutName, withoutName);
    QCOMPARE(reading.notLogins, notLogins);
}

// Whatever the format, no password, one-time code or note of the file reaches what was read.
void TestSiteImport::passwordsAreNeverRead_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("browser") << QByteArray("name,url,username,password,note\n"
                                           "S,https://s.example,u,SECRETpw,SECRETnote\n");
    QTest::newRow("Bitwarden") << bitwardenHeader
            + ",,login,S,SECRETnote,SECRETfield,0,https://s.example,u,SECRETpw,SECRETtotp\n";
    QTest::newRow("KeePassXC") << keepassHeader
            + "\"Root\",\"S\",\"u\",\"SECRETpw\",\"\",\"SECRETnote\",\"SECRETtotp\",\"0\",\"x\","
              "\"y\"\n";
    QTest::newRow("columns beyond the header")
        << QByteArray("name,url,username,password\nS,https://s.example,u,SECRETpw,SECRETextra\n");
}

void TestSiteImport::passwordsAreNeverRead()
{
    QFETCH(QByteArray, bytes);
    const ImportedSites::Reading reading = parsed(bytes);
    QCOMPARE(reading.sites.size(), 1);
    const QString all = dumpSites(reading.sites);
    QVERIFY2(!all.contains(QLatin1String("SECRET")), qPrintable(all));
    const ImportTree::Result tree = ImportTree::build(reading.sites, TreeNode({QVariant()}), true);
    QVERIFY(!dumpWithNotes(tree.root.get()).contains(QLatin1String("SECRET")));
}

void TestSiteImport::fileBytesAreWiped()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("export.csv"));
    QVERIFY(writeAll(path, "name,url,username,password\nS,https://s.example,u,SECRETpw\n"));
    QByteArray bytes = readAll(path);
    const qsizetype size = bytes.size();
    QVERIFY(!ImportedSites::parse(bytes).sites.isEmpty());
    QCOMPARE(bytes, QByteArray(size, '\0'));
    // Also when the file is refused.
    bytes = "name,url,username,password\nS,\"https://s.example,u,SECRETpw\n";
    QCOMPARE(int(ImportedSites::parse(bytes).failure), int(ImportedSites::Failure::BadQuoting));
    QVERIFY(!bytes.contains("SECRET"));
}

void TestSiteImport::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("where");

    QTest::newRow("empty") << QByteArray() << int(ImportedSites::Failure::NoSites) << 0;
    QTest::newRow("only blank lines")
        << QByteArray("\n\r\n  \n") << int(ImportedSites::Failure::NoSites) << 0;
    QTest::newRow("header only") << QByteArray("name,url,username,password\n")
                                 << int(ImportedSites::Failure::NoSites) << 0;
    QTest::newRow("NUL bytes") << QByteArray("name,url\0,username", 18)
                               << int(ImportedSites::Failure::Binary) << 0;
    QTest::newRow("Latin-1, not UTF-8") << QByteArray("b\xFC"
                                                      "cher.de\n")
                                        << int(ImportedSites::Failure::NotUtf8) << 0;
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEu\0r\0l\0", 8)
                            << int(ImportedSites::Failure::Binary) << 0;
    QTest::newRow("quote never closed in a row")
        << QByteArray("name,url,username,password\nA,https://a.example,u,p\nB,\"https://b,u,p\n")
        << int(ImportedSites::Failure::BadQuoting) << 3;
    QTest::newRow("quote inside a field")
        << QByteArray("name,url,username,password\nA,https://a.example,u,p\"q\n")
        << int(ImportedSites::Failure::BadQuoting) << 2;
    QTest::newRow("broken header")
        << QByteArray("\"name,url\n") << int(ImportedSites::Failure::BadQuoting) << 1;
    QTest::newRow("unknown columns, maybe a headerless export")
        << QByteArray("example.com,alice,hunter2\n") << int(ImportedSites::Failure::UnknownColumns)
        << 0;
}

void TestSiteImport::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, failure);
    QFETCH(int, where);
    const ImportedSites::Reading reading = parsed(bytes);
    QCOMPARE(int(reading.failure), failure);
    QCOMPARE(int(reading.where), where);
    QVERIFY(reading.sites.isEmpty() || failure == int(ImportedSites::Failure::None));
}

void TestSiteImport::refusedFileTextsSayWhy()
{
    ImportedSites::Reading reading;
    reading.failure = ImportedSites::Failure::BadQuoting;
    reading.where = 7;
    QVERIFY(ImportedSites::failureText(reading).contains(QLatin1String("line 7")));
    reading.failure = ImportedSites::Failure::TooLarge;
    QVERIFY(ImportedSites::failureText(reading).contains(QLatin1String("10 MB")));
    reading.failure = ImportedSites::Failure::NotUtf8;
    QVERIFY(ImportedSites::failureText(reading).contains(QLatin1String("UTF-8")));
    reading.failure = ImportedSites::Failure::Binary;
    QVERIFY(ImportedSites::failureText(reading).contains(QLatin1String("binary")));
}

void TestSiteImport::unreadableAndTooLargeFiles()
{
    QTemporaryDir directory;
    const ImportedSites::Reading missing
        = ImportedSites::readFile(directory.filePath(QStringLiteral("missing.csv")));
    QCOMPARE(int(missing.failure), int(ImportedSites::Failure::Unreadable));
    QVERIFY(!missing.detail.isEmpty());

    const QString large = directory.filePath(QStringLiteral("large.txt"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(ImportedSites::maxFileSize + 1));
    file.close();
    QCOMPARE(int(ImportedSites::readFile(large).failure), int(ImportedSites::Failure::TooLarge));

    const QString justFits = directory.filePath(QStringLiteral("fits.txt"));
    QByteArray hosts;
    while (hosts.size() < ImportedSites::maxFileSize - 20)
        hosts += "example.com\n";
    QVERIFY(writeAll(justFits, hosts));
    const ImportedSites::Reading reading = ImportedSites::readFile(justFits);
    QCOMPARE(int(reading.failure), int(ImportedSites::Failure::None));
    QCOMPARE(reading.sites.first().name, QStringLiteral("example.com"));
}

void TestSiteImport::treeOfSites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("loginAtHost");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("inTree");
    QTest::addColumn<int>("repeated");

    const QByteArray browser = "name,url,username,password\n"
                               "A,https://www.shop.example/,ann,p\n"
                               "B,https://shop.example/cart,ben,p\n"
                               "C,https://mail.example/,ann,p\n"
                               "D,https://mail.example/inbox,ann,p\n"
                               "E,https://old.example/,,p\n";
    QTest::newRow("several logins become login@host")
        << browser << "" << true << "ann@shop.example,ben@shop.example,mail.example#ann,old.example"
        << 0 << 1;
    QTest::newRow("without login@host the first login stands")
        << browser << "" << false << "shop.example#ann,mail.example#ann,old.example" << 0 << 2;
    QTest::newRow("strings in the tree are skipped anywhere in it")
        << browser << "Mail\n    mail.example\nold.example\n"
        << true << "ann@shop.example,ben@shop.example" << 3 << 0;
    QTest::newRow("folders become groups, shared by their sites")
        << bitwardenHeader
            + "Mail,,login,M1,,,0,https://a.example,,p,\n"
              "Work/Dev,,login,W1,,,0,https://b.example,,p,\n"
              "Mail,,login,M2,,,0,https://c.example,,p,\n"
              "Work,,login,W2,,,0,https://d.example,,p,\n"
        << "" << true << "Mail{a.example,c.example},Work{Dev{b.example},d.example}" << 0 << 0;
    QTest::newRow("a group empty of new strings is not added") << bitwardenHeader
            + "Mail,,login,M1,,,0,https://a.example,,p,\n"
              ",,login,T,,,0,https://t.example,,p,\n"
                                                               << "a.example\n"
                                                               << true << "t.example" << 1 << 0;
}

void TestSiteImport::treeOfSites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, existing);
    QFETCH(bool, loginAtHost);
    QFETCH(QString, added);
    QFETCH(int, inTree);
    QFETCH(int, repeated);

    const ImportedSites::Reading reading = parsed(bytes);
    QCOMPARE(int(reading.failure), int(ImportedSites::Failure::None));
    const std::unique_ptr<TreeNode> tree = treeOf(existing);
    const ImportTree::Result result = ImportTree::build(reading.sites, *tree, loginAtHost);
    QCOMPARE(dumpWithNotes(result.root.get()), added);
    QCOMPARE(result.inTreeAlready, inTree);
    QCOMPARE(result.repeated, repeated);
    // The tree imported into is not touched.
    QCOMPARE(dumpChildren(tree.get()), dumpChildren(treeOf(existing).get()));
}

void TestSiteImport::renamedNamesAreListed()
{
    const ImportedSites::Reading reading = parsed("name,url,username,password\n"
                                                  "\xE6\x97\xA5\xE6\x9C\xAC Bank,,\xC3\xA9mile,p\n"
                                                  "Caf\xC3\xA9,,,p\n");
    const ImportTree::Result result
        = ImportTree::build(reading.sites, TreeNode({QVariant()}), true);
    QCOMPARE(dumpWithNotes(result.root.get()), QStringLiteral("?? Bank#\u00e9mile,Caf\u00e9"));
    QCOMPARE(result.renamed.size(), 1);
    QCOMPARE(result.renamed.first().first, QStringLiteral("\u65e5\u672c Bank"));
    QCOMPARE(result.renamed.first().second, QStringLiteral("?? Bank"));
}

QTEST_GUILESS_MAIN(TestSiteImport)
#include "tst_siteimport.moc"
