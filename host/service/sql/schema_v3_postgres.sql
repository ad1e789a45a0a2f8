-- Version 3 on PostgreSQL: qe_account_set.chart_version and qe_account_set.differing_accounts
-- kept once per statement rather than once per row. A chart or its entries loaded in one statement
-- then updates each set's row once; row triggers updated it once per row, and each update of one
-- row inside one transaction leaves a version more that the next update has to step over.

DROP TRIGGER qe_cash_entry_counted ON qe_cash_entry;
DROP TRIGGER qe_account_counted ON qe_account;

CREATE FUNCTION qe_refuse_entry_move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'an entry keeps its account set, copy and code; delete it and insert another';
END;
$$;

CREATE TRIGGER qe_cash_entry_keys_fixed BEFORE UPDATE OF fund_id, verified, code ON qe_cash_entry
FOR EACH ROW WHEN ((NEW.fund_id, NEW.verified, NEW.code) IS DISTINCT FROM (OLD.fund_id, OLD.verified, OLD.code))
EXECUTE FUNCTION qe_refuse_entry_move();

-- An account differs while it has an entry in one copy only, or entries of two types. The accounts
-- a statement touched are counted as they stand after it, and as they stood before it: the rows
-- it did not touch, with its old rows in place of its new ones.
CREATE OR REPLACE FUNCTION qe_count_differing_accounts() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_none text := 'SELECT * FROM qe_cash_entry WHERE false';
BEGIN
    EXECUTE format($sql$
        WITH old_rows AS (%s), new_rows AS (%s),
        touched AS (SELECT fund_id, code FROM old_rows UNION SELECT fund_id, code FROM new_rows),
        after_rows AS (
            SELECT e.fund_id, e.code, e.verified, e.jllx
            FROM qe_cash_entry e JOIN touched t ON t.fund_id = e.fund_id AND t.code = e.code),
        before_rows AS (
            SELECT a.fund_id, a.code, a.verified, a.jllx FROM after_rows a
            WHERE NOT EXISTS (SELECT 1 FROM new_rows n
                              WHERE n.fund_id = a.fund_id AND n.verified = a.verified AND n.code = a.code)
            UNION ALL
            SELECT o.fund_id, o.code, o.verified, o.jllx FROM old_rows o),
        differing AS (
            SELECT fund_id, 1 AS delta FROM after_rows
            GROUP BY fund_id, code HAVING count(*) < 2 OR min(jllx) <> max(jllx)
            UNION ALL
            SELECT fund_id, -1 FROM before_rows
            GROUP BY fund_id, code HAVING count(*) < 2 OR min(jllx) <> max(jllx)),
        per_set AS (SELECT fund_id, sum(delta) AS delta FROM differing GROUP BY fund_id)
        UPDATE qe_account_set s SET differing_accounts = s.differing_accounts + p.delta
        FROM per_set p WHERE s.id = p.fund_id AND p.delta <> 0
    $sql$,
        CASE WHEN TG_OP = 'INSERT' THEN v_none ELSE 'SELECT * FROM old_entries' END,
        CASE WHEN TG_OP = 'DELETE' THEN v_none ELSE 'SELECT * FROM new_entries' END);
    RETURN NULL;
END;
$$;

CREATE TRIGGER qe_cash_entry_inserted AFTER INSERT ON qe_cash_entry
REFERENCING NEW TABLE AS new_entries
FOR EACH STATEMENT EXECUTE FUNCTION qe_count_differing_accounts();

CREATE TRIGGER qe_cash_entry_deleted AFTER DELETE ON qe_cash_entry
REFERENCING OLD TABLE AS old_entries
FOR EACH STATEMENT EXECUTE FUNCTION qe_count_differing_accounts();

CREATE TRIGGER qe_cash_entry_updated AFTER UPDATE ON qe_cash_entry
REFERENCING OLD TABLE AS old_entries NEW TABLE AS new_entries
FOR EACH STATEMENT EXECUTE FUNCTION qe_count_differing_accounts();

CREATE OR REPLACE FUNCTION qe_count_chart_changes() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('UPDATE qe_account_set SET chart_version = chart_version + 1 WHERE id IN (%s)',
                   CASE TG_OP WHEN 'INSERT' THEN 'SELECT fund_id FROM new_accounts'
                              WHEN 'DELETE' THEN 'SELECT fund_id FROM old_accounts'
                              ELSE 'SELECT fund_id FROM old_accounts UNION SELECT fund_id FROM new_accounts' END);
    RETURN NULL;
END;
$$;

CREATE TRIGGER qe_account_added AFTER INSERT ON qe_account
REFERENCING NEW TABLE AS new_accounts
FOR EACH STATEMENT EXECUTE FUNCTION qe_count_chart_changes();

CREATE TRIGGER qe_account_removed AFTER DELETE ON qe_account
REFERENCING OLD TABLE AS old_accounts
FOR EACH STATEMENT EXECUTE FUNCTION qe_count_chart_changes();

CREATE TRIGGER qe_account_changed AFTER UPDATE ON qe_account
REFERENCING OLD TABLE AS old_accounts NEW TABLE AS new_accounts
FOR EACH STATEMENT EXECUTE FUNCTION qe_count_chart_changes();
