-- Version 2: what the account list and the copy comparison read.
-- The chart of a set in code order with every listed column, read from the index alone.
CREATE INDEX qe_account_listing ON qe_account (fund_id, code, name, parent_code, level, leaf);

-- Both copies' entries of a set in code order, read from the index alone.
CREATE INDEX qe_cash_entry_listing ON qe_cash_entry (fund_id, code, verified, jllx, modifier_id, verifier_id);

-- Counts every change of the set's chart, so that a copy of the chart kept outside the database
-- knows whether it still stands; the triggers of this version keep it.
ALTER TABLE qe_account_set ADD COLUMN chart_version INTEGER NOT NULL DEFAULT 0;

-- How many accounts of the set have entries that differ between the two copies (one copy has an
-- entry the other lacks, or the record types differ); the triggers of this version keep it.
ALTER TABLE qe_account_set ADD COLUMN differing_accounts INTEGER NOT NULL DEFAULT 0;

UPDATE qe_account_set SET differing_accounts = (
    SELECT COUNT(DISTINCT a.code) FROM qe_cash_entry a
    WHERE a.fund_id = qe_account_set.id
      AND NOT EXISTS (SELECT 1 FROM qe_cash_entry b
                      WHERE b.fund_id = a.fund_id AND b.verified = 1 - a.verified
                        AND b.code = a.code AND b.jllx = a.jllx));
