#include "clean/token_verdicts.h"

#include <QTest>

using namespace lirovan;

namespace {

// A judge that counts its calls; its verdict depends on every character and on the length.
struct CountingJudge {
    int calls = 0;
    bool operator()(QStringView token) {
        ++calls;
        return verdict(token);
    }
    static bool verdict(QStringView token) {
        auto sum = unsigned(token.size());
        for (const QChar c : token) {
            sum = sum * 31 + c.unicode(); // unsigned: wraps, as a hash may
        }
        return sum % 3 == 0;
    }
};

} // namespace

class TestTokenVerdicts : public QObject {
    Q_OBJECT
private slots:
    void gives_the_judges_verdict_data();
    void gives_the_judges_verdict();
    void judges_a_repeated_token_once();
    void judges_long_tokens_every_time();
    void stays_right_when_tokens_crowd_each_other_out();
};

// Tokens that a careless key would mix up: the same start, a NUL at the end, case,
// the eighth and ninth characters.
void TestTokenVerdicts::gives_the_judges_verdict_data() {
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("prefixes") << QStringList{u"A"_qs, u"Am"_qs, u"Am7"_qs, u"A"_qs, u"Am"_qs};
    QTest::newRow("trailing NUL") << QStringList{u"A"_qs, QStringView(u"A\0", 2).toString(),
                                                 u"A"_qs, QStringView(u"A\0", 2).toString()};
    QTest::newRow("case") << QStringList{u"am"_qs, u"AM"_qs, u"Am"_qs, u"aM"_qs, u"am"_qs};
    QTest::newRow("eight and nine characters")
        << QStringList{u"Cmaj7sus"_qs, u"Cmaj7su4"_qs, u"Cmaj7sus4"_qs, u"Cmaj7sus"_qs};
    QTest::newRow("surrogates") << QStringList{u"A\U0001D7D8"_qs, u"A\U0001D7D9"_qs,
                                               u"A\U0001D7D8"_qs};
}

void TestTokenVerdicts::gives_the_judges_verdict() {
    QFETCH(QStringList, tokens);
    TokenVerdicts verdicts;
    CountingJudge judge;
    for (const QString& token : tokens) {
        QCOMPARE(verdicts.judged(token, std::ref(judge)), CountingJudge::verdict(token));
    }
}

void TestTokenVerdicts::judges_a_repeated_token_once() {
    TokenVerdicts verdicts;
    CountingJudge judge;
    for (int i = 0; i < 100; ++i) {
        verdicts.judged(u"G/B", std::ref(judge));
    }
    QCOMPARE(judge.calls, 1);
}

void TestTokenVerdicts::judges_long_tokens_every_time() {
    TokenVerdicts verdicts;
    CountingJudge judge;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(verdicts.judged(u"Cmaj7sus4", std::ref(judge)),
                 CountingJudge::verdict(u"Cmaj7sus4"));
    }
    QCOMPARE(judge.calls, 10);
}

// Far more distinct tokens than the table holds, seen twice in turn: each answer is still
// the judge's own.
void TestTokenVerdicts::stays_right_when_tokens_crowd_each_other_out() {
    TokenVerdicts verdicts;
    CountingJudge judge;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 5000; ++i) {
            const QString token = QString::number(i, 36);
            QCOMPARE(verdicts.judged(token, std::ref(judge)), CountingJudge::verdict(token));
        }
    }
    QVERIFY(judge.calls <= 10000);
}

QTEST_APPLESS_MAIN(TestTokenVerdicts)
#include "test_token_verdicts.moc"
