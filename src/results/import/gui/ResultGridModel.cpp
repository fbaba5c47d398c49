#include "results/import/gui/ResultGridModel.h"

#include "base/NumberVariant.h"
#include "results/import/ResultTableText.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace quarn {

void ResultGridModel::setTable(const QStringList &headers, const QList<QVariantList> &rows)
{
    beginResetModel();
    mHeaders = headers;
    mColumns = static_cast<int>(headers.size());
    mRows = static_cast<int>(rows.size());
    mTexts.assign(std::size_t(mRows) * std::size_t(mColumns), QString());
    mNumbers.assign(mTexts.size(), false);
    for (int r = 0; r < mRows; ++r) {
        const QVariantList &row = rows.at(r);
        const int n = std::min(mColumns, static_cast<int>(row.size()));
        for (int c = 0; c < n; ++c) {
            const std::size_t i = std::size_t(r) * std::size_t(mColumns) + std::size_t(c);
            mTexts[i] = resultGridText(row.at(c));
            mNumbers[i] = holdsNumber(row.at(c));
        }
    }
    endResetModel();
}

void ResultGridModel::clearTable()
{
    setTable({}, {});
}

int ResultGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mRows;
}

int ResultGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : mColumns;
}

QVariant ResultGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= mRows || index.column() >= mColumns)
        return {};
    const std::size_t i = std::size_t(index.row()) * std::size_t(mColumns) + std::size_t(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return mTexts[i];
    case Qt::TextAlignmentRole:
        // Numbers to the right; text keeps the view's own alignment.
        return mNumbers[i] ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < mHeaders.size() ? QVariant(mHeaders.at(section)) : QVariant();
    return section + 1;
}

Qt::ItemFlags ResultGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

int ResultGridModel::widestText(int column, const QFont &font) const
{
    if (column < 0 || column >= mColumns)
        return 0;
    // Measuring every one of thousands of texts is what made the grid slow.
    // Each text is weighed instead by the sum of its characters' advances
    // (fractional, so no rounding adds up): kerning only narrows a text, so
    // the sum is never less than what the text needs.  The few heaviest texts
    // are also measured whole, in case shaping widens one after all.
    const QFontMetricsF exact(font);
    QHash<QChar, qreal> advance;
    QHash<QChar, qreal> overhang;
    // A last glyph that reaches past its advance ("_" in many fonts) widens
    // the text by that much.
    auto overhangOf = [&](const QString &text) -> qreal {
        if (text.isEmpty())
            return 0;
        const QChar last = text.back();
        auto it = overhang.constFind(last);
        if (it == overhang.constEnd())
            it = overhang.insert(last, std::max<qreal>(0, -exact.rightBearing(last)));
        return *it;
    };
    auto weight = [&](const QString &text) {
        qreal sum = overhangOf(text);
        for (QChar ch : text) {
            auto it = advance.constFind(ch);
            if (it == advance.constEnd())
                it = advance.insert(ch, exact.horizontalAdvance(ch));
            sum += *it;
        }
        return sum;
    };
    constexpr std::size_t kMeasured = 8;
    std::vector<std::pair<qreal, const QString *>> heaviest; // heaviest first
    for (int r = 0; r < mRows; ++r) {
        const QString &text = mTexts[std::size_t(r) * std::size_t(mColumns) + std::size_t(column)];
        const qreal w = weight(text);
        if (heaviest.size() == kMeasured && w <= heaviest.back().first)
            continue;
        bool seen = false;
        for (const auto &h : heaviest)
            seen = seen || *h.second == text;
        if (seen)
            continue;
        heaviest.emplace_back(w, &text);
        std::sort(heaviest.begin(), heaviest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        if (heaviest.size() > kMeasured)
            heaviest.pop_back();
    }
    int widest = 0;
    for (const auto &[w, text] : heaviest)
        widest = std::max({widest, int(std::ceil(w)), int(std::ceil(exact.horizontalAdvance(*text) + overhangOf(*text)))});
    return widest;
}

} // namespace quarn
