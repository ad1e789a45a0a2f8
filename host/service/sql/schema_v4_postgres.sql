-- Version 4 on PostgreSQL: the entry triggers also count qe_account_set.entries_version, once per
-- statement and set it touched, in the same update of the set's row. Any change of an entry
-- counts, also of its modifier or verifier alone.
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
            GROUP BY fund_id, code HAVING count(*) < 2 OR min(jllx) <> max(jllx)
            UNION ALL
            SELECT DISTINCT fund_id, 0 FROM touched),
        per_set AS (SELECT fund_id, sum(delta) AS delta FROM differing GROUP BY fund_id)
        UPDATE qe_account_set s
        SET differing_accounts = s.differing_accounts + p.delta, entries_version = s.entries_version + 1
        FROM per_set p WHERE s.id = p.fund_id
    $sql$,
        CASE WHEN TG_OP = 'INSERT' THEN v_none ELSE 'SELECT * FROM old_entries' END,
        CASE WHEN TG_OP = 'DELETE' THEN v_none ELSE 'SELECT * FROM new_entries' END);
    RETURN NULL;
END;
$$;
